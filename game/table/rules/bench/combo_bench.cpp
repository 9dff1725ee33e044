// The full candidate list for a 20-card landlord hand, in free mode and
// against a low previous play of each type (low, so that most of the hand's
// plays answer it), over a fixed set of deals. The hint and auto-play run the
// search on the user-interface thread inside a 25 ms tick; after the
// benchmarks the worst hand of the set is timed on its own and printed.
#include "TestCards.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using testcards::Dealer;
using testcards::Deck;

const uint32_t kSeed = 7731;
const int kDeals = 500;
const int kWorstCaseRepeats = 25;

struct Mode {
    const char* name;
    const char* previous; // nullptr: free mode
};

const Mode kModes[] = {
    {"free", nullptr},
    {"single", "3"},
    {"pair", "33"},
    {"triple", "333"},
    {"bomb", "3333"},
    {"rocket", "xX"},
    {"straight", "34567"},
    {"pair_straight", "334455"},
    {"triple_straight", "333444"},
    {"triple_single", "3334"},
    {"triple_single_x2", "33344456"},
    {"triple_pair", "33344"},
    {"triple_pair_x2", "3334445566"},
    {"four_singles", "333345"},
    {"four_pairs", "33334455"},
};

struct Fixture {
    Deck deck;
    Deck elsewhere; // the previous plays' cards
    std::vector<std::unique_ptr<CCardSet>> hands;
    std::vector<std::unique_ptr<CCardSet>> previous; // per mode, null for free mode

    Fixture() {
        Dealer dealer(kSeed);
        for (int d = 0; d < kDeals; ++d) {
            const std::vector<int> order = dealer.Shuffle();
            std::unique_ptr<CCardSet> hand(new CCardSet);
            for (int i = 0; i < 20; ++i)
                hand->AddCard(deck.ByIndex(order[i]));
            hands.push_back(std::move(hand));
        }
        CCardRule rule;
        for (const Mode& mode : kModes) {
            std::unique_ptr<CCardSet> play;
            if (mode.previous) {
                play = elsewhere.Set(mode.previous);
                rule.Classify(play.get());
            }
            previous.push_back(std::move(play));
        }
    }
};

Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

// One hint search: start, then every candidate.
size_t FullList(CComboFinder& finder, const CCardSet* previous, const CCardSet& hand) {
    CardSetList list;
    finder.Start(previous, &hand, 0);
    finder.CollectAll(list);
    const size_t n = list.size();
    DeleteCardSets(list);
    return n;
}

void BM_FullList(benchmark::State& state) {
    Fixture& f = TheFixture();
    const CCardSet* previous = f.previous[state.range(0)].get();
    CComboFinder finder;
    size_t hand = 0, candidates = 0;
    for (auto _ : state) {
        candidates += FullList(finder, previous, *f.hands[hand]);
        hand = (hand + 1) % f.hands.size();
    }
    state.SetLabel(kModes[state.range(0)].name);
    state.counters["candidates"] =
        benchmark::Counter(static_cast<double>(candidates), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FullList)
    ->DenseRange(0, sizeof(kModes) / sizeof(kModes[0]) - 1)
    ->Unit(benchmark::kMicrosecond);

// Each hand timed on its own (best of several runs, to leave out the
// machine's noise); the slowest hand of each mode and of all.
void PrintWorstCase() {
    Fixture& f = TheFixture();
    CComboFinder finder;
    double worstOverall = 0;
    std::printf("\nWorst hand over %d deals (best of %d runs per hand)\n", kDeals,
                kWorstCaseRepeats);
    std::printf("%-18s %10s %10s %6s %s\n", "previous play", "worst us", "mean us", "cands",
                "hand");
    for (size_t m = 0; m < f.previous.size(); ++m) {
        double worst = 0, total = 0;
        size_t worstHand = 0, worstCandidates = 0;
        for (size_t h = 0; h < f.hands.size(); ++h) {
            double best = 1e30;
            size_t n = 0;
            for (int r = 0; r < kWorstCaseRepeats; ++r) {
                auto t0 = std::chrono::steady_clock::now();
                n = FullList(finder, f.previous[m].get(), *f.hands[h]);
                auto t1 = std::chrono::steady_clock::now();
                best = std::min(best, std::chrono::duration<double, std::micro>(t1 - t0).count());
            }
            total += best;
            if (best > worst) {
                worst = best;
                worstHand = h;
                worstCandidates = n;
            }
        }
        worstOverall = std::max(worstOverall, worst);
        std::printf("%-18s %10.1f %10.1f %6zu %s\n", kModes[m].name, worst, total / f.hands.size(),
                    worstCandidates, testcards::Text(*f.hands[worstHand]).c_str());
    }
    std::printf("worst case over all modes: %.1f us per hand\n", worstOverall);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintWorstCase();
    return 0;
}
