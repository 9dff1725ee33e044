// The table window's films: the per-tick steps the logic's tick runs.
#include "MarquinDlg.h"

void CMarquinDlg::FilmCleanUp() {
    ClearDirtyList();
}

void CMarquinDlg::FilmSteps() {
    // The notice scrolls in the tick's clock step, after the tick's clean-up
    // and before its composition.
    StepNotice();
    StepAnimations();
    StepFilm();
}

void CMarquinDlg::DealFilmStep() {
    StepDeal();
}

void CMarquinDlg::PrepareDeal() {
    m_scene->PrepareDeal();
}

void CMarquinDlg::ResetFilms() {
    m_scene->ResetFilms();
}

void CMarquinDlg::QueueEffect(int kind) {
    m_scene->QueueEffect(kind);
}

void CMarquinDlg::StepAnimations() {
    m_scene->StepAnimations();
}

void CMarquinDlg::StepFilm() {
    m_scene->StepFilm();
}

void CMarquinDlg::StepDeal() {
    m_scene->StepDeal();
}
