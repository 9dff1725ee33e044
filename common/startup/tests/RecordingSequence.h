// A step sequence for tests: it records every end report and decides
// failures as the test says.
#pragma once

#include "LoaderBase.h"
#include "LoadingBase.h"

#include <atomic>
#include <mutex>
#include <vector>

// A sequence that records what it is told; the error decision is the test's.
class RecordingSequence : public CLoadingBase {
public:
    void OnLoaderDone(CLoaderBase* step, int ok) override {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            reports.push_back({step, ok});
        }
        CLoadingBase::OnLoaderDone(step, ok);
    }
    void OnError(CLoaderBase* step, int* ok) override {
        ++errors;
        *ok = goOn;
    }
    void OnAllDone() override { ++allDone; }
    size_t Reports() {
        std::lock_guard<std::mutex> guard(m_mutex);
        return reports.size();
    }

    struct Report {
        CLoaderBase* step;
        int ok;
    };
    std::vector<Report> reports;
    std::atomic<int> allDone{0};
    std::atomic<int> errors{0};
    int goOn = 0;

private:
    std::mutex m_mutex;
};
