// The card table's drawing arithmetic: the numbers the painters and the film
// steps compute from the table's values, kept apart so that they are checked
// as tables of cases. No Windows API.
#pragma once

#include "TableView.h"

#include <string>
#include <vector>

// Image-table slots the painters address.
enum {
    kSlotFaces = 7,
    kSlotFacesLeft = 66,
    kSlotFacesRight = 122,
    kSlotBack = 61,
    kSlotBack2 = 62,
    kSlotAutoPlayMark = 63,
    kSlotBackLeft = 64,
    kSlotBackRight = 120,
    kSlotPromptReady = 180,
    kSlotPromptPass = 181,
    kSlotPromptDouble = 182,
    kSlotPing = 200,
    kSlotCountBg = 206,
    kSlotCountLogo = 207,
    kSlotDrop = 208,
    kSlotPassButton = 209,
    kSlotAutoPlayButton = 273,
    kSlotPromptBg = 298,
    kSlotPicture = 304,
    kSlotFace1 = 306,
    kSlotFace2 = 307,
    kSlotPartnerIcon = 308,
    kSlotFarmerIcon = 309,
    kSlotLandlordIcon = 310,
    kSlotClockBg = 311,
    kSlotClockDigits = 312,
    kSlotBomb = 314,
    kSlotPlane = 315,
    kSlotBombFilm = 316,
    kSlotSpringFilm = 317,
    kSlotAntiSpringFilm = 318,
    kSlotStraightFilm = 319,
    kSlotBadge1 = 328,
    kSlotBadge2 = 329,
    kSlotMultipleDigits = 348,
    kSlotCardsLeftDigits = 349,
    kSlotCardsLeftIcon = 350,
    kSlotDoubleIcon = 351,
    kSlotFaceBg = 353,
};

// Film kinds of the effect queue.
enum {
    kFilmBomb0 = 0,
    kFilmBomb3 = 3,
    kFilmResultStep = 4,
    kFilmPlane1 = 9,
    kFilmPlane2 = 10,
    kFilmSpring = 100,
    kFilmAntiSpring = 101,
};

// Card pictures are 71 x 96.
const int kCardWidth = 71;
const int kCardHeight = 96;
// A deck holds 13 bombs and a rocket: no more bombs than that are counted.
const int kMostBombs = 14;
// The deal: 54 cards, one leaving every 3 steps and landing 6 later.
const int kDealCards = 54;
const int kDealHandCards = 51;
const int kDealLastStep = 168;
// The side seats' last-cards warning lasts this many ticks.
const int kWarningTicks = 200;

// Network picture for a round trip of ms (negative: unknown, the worst).
int PingSlot(int roundTrip);

// The stake shown in the info box: the stake text times the highest score
// with two decimals when it has cents, else whole.
std::string StakeText(const std::string& stake, int highestScore);

// The game multiple: doubled per grab answer above 0, once more for my
// double mark 2 or 4, times 2 to the (bounded) bomb count.
int GameMultiple(const int grabAnswers[3], int myDoubleMark, int bombCount);

// The bomb count as drawing and the multiple use it: 0 to kMostBombs.
int BoundedBombs(int bombCount);

// Decimal digits of a number, most significant first (0 gives {0}).
std::vector<int> Digits(int value);

// Left edge of each digit of a row whose last digit sits at lastX, digits
// width apart.
std::vector<int> DigitCells(int digitCount, int lastX, int width);

// Column k of a strip holding ten digits side by side: left and right.
int DigitColumnLeft(int stripWidth, int digit);
int DigitColumnRight(int stripWidth, int digit);

// Picture slots by the server's values; -1 for values the table does not
// know (nothing is drawn).
int PictureSlot(int sex);
int ScorePromptSlot(int callScore);
int DoublePromptSlot(int doubleMark);
int GrabPromptSlot(int grabAnswer);

// The clock: background frame for r ms remaining, and the x of each digit
// of the seconds (one digit at gx + 5, two at gx and gx + 11).
int ClockFrame(int remaining);
std::vector<int> ClockDigitX(int seconds, int gx);

// Film intervals in ms for the frame now shown.
int BombInterval(int frame);
int SpringInterval(int frame);
int AntiSpringInterval(int frame);
int StraightInterval(int counter);
// Frames of a strip, and the last frame counter before the film ends.
int FilmFrames(int kind);
int FilmLastFrame(int kind);
int FilmSlot(int kind);
bool IsBombFilm(int kind);
bool IsPlaneFilm(int kind);

// The deal at step k: the first card in flight, the end of the flight, and
// one coordinate of a card t steps after it left from, heading for target.
int DealFirst(int step);
int DealEnd(int first);
int DealCoordinate(int from, int target, int t);
// True when a coordinate has gone past its target (the card has landed).
bool DealPassed(int from, int target, int now);

// The last-cards badge: the half shown (0 left, 1 right) after this
// painting's toggle, given the toggle before and the warning frame.
int BadgeToggle(int toggle, int warningFrame);

// The area that the rectangles cover together, as rectangles that do not
// overlap (bands from top to bottom, left to right within a band), so that
// an effect applied to each lands on every covered pixel exactly once.
// Empty rectangles cover nothing.
std::vector<TableRect> DisjointCover(const std::vector<TableRect>& rects);

// Layers of the composition by table state, in drawing order.
enum TableLayer {
    kLayerReady,
    kLayerHands,
    kLayerDeal,
    kLayerCardsLeft,
    kLayerScore,
    kLayerDouble,
    kLayerGrab,
    kLayerPlayed,
    kLayerBottom,
    kLayerShownHands,
};
std::vector<TableLayer> LayersForState(int state);
