// Writing and reading back typical protocol texts with Loomreader, beside the
// same work with pugixml, and the ratio of the two. Not a test.
#include "Loomreader.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A game request of about ten elements: a play of eight cards.
void WriteRequestOurs(std::string& out) {
    XMLTextWriter w;
    w.WriteStartElement("GameMessage");
    w.WriteAttributeString("game", "QTZ");
    w.WriteStartElement("Message");
    w.WriteAttributeString("name", "ChuPai");
    w.WriteAttributeString("type", "Request");
    for (int i = 0; i < 8; ++i) {
        w.WriteStartElement("Card");
        w.WriteAttributeString("value", std::to_string(3 + i));
        w.WriteAttributeString("color", std::to_string(i % 4));
        w.WriteEndElement();
    }
    w.WriteEndElement();
    w.WriteEndElement();
    unsigned len = 0;
    unsigned char* data = w.GetXmlData(&len);
    out.assign(reinterpret_cast<char*>(data), len);
    delete[] data;
}

void WriteRequestPugi(std::string& out) {
    pugi::xml_document doc;
    auto gm = doc.append_child("GameMessage");
    gm.append_attribute("game") = "QTZ";
    auto m = gm.append_child("Message");
    m.append_attribute("name") = "ChuPai";
    m.append_attribute("type") = "Request";
    for (int i = 0; i < 8; ++i) {
        auto c = m.append_child("Card");
        c.append_attribute("value") = std::to_string(3 + i).c_str();
        c.append_attribute("color") = std::to_string(i % 4).c_str();
    }
    struct Sink : pugi::xml_writer {
        std::string* s;
        void write(const void* d, size_t n) override { s->append(static_cast<const char*>(d), n); }
    } sink;
    out.clear();
    sink.s = &out;
    doc.save(sink, "", pugi::format_raw | pugi::format_no_declaration);
}

// A game list of about 9,000 characters.
std::string GameList() {
    std::string s = "<GameMessage game=\"Lobby\"><Message name=\"GameList\" type=\"Request\">";
    for (int i = 0; s.size() < 8900; ++i)
        s += "<Game id=\"" + std::to_string(i) + "\" name=\"game" + std::to_string(i) +
             "\" exe=\"qtz.exe\" ver=\"1.0." + std::to_string(i) + "\" kind=\"1\"/>";
    s += "</Message></GameMessage>";
    return s;
}

size_t ReadOurs(const std::string& text) {
    XMLTextReader r;
    r.SetXmlData(text.data(), static_cast<int>(text.size()));
    size_t n = 0;
    while (r.Read())
        while (r.MoveToNextAttribute())
            n += r.Value().size();
    return n;
}

size_t ReadPugi(const std::string& text) {
    pugi::xml_document doc;
    doc.load_buffer(text.data(), text.size());
    size_t n = 0;
    struct Walker : pugi::xml_tree_walker {
        size_t* n;
        bool for_each(pugi::xml_node& node) override {
            for (auto a : node.attributes())
                *n += std::strlen(a.value());
            return true;
        }
    } walker;
    walker.n = &n;
    doc.traverse(walker);
    return n;
}

void BM_Request_Loomreader(benchmark::State& st) {
    std::string text;
    for (auto _ : st) {
        WriteRequestOurs(text);
        benchmark::DoNotOptimize(ReadOurs(text));
    }
}
void BM_Request_pugixml(benchmark::State& st) {
    std::string text;
    for (auto _ : st) {
        WriteRequestPugi(text);
        benchmark::DoNotOptimize(ReadPugi(text));
    }
}
void BM_GameList_Loomreader(benchmark::State& st) {
    const std::string text = GameList();
    for (auto _ : st)
        benchmark::DoNotOptimize(ReadOurs(text));
}
void BM_GameList_pugixml(benchmark::State& st) {
    const std::string text = GameList();
    for (auto _ : st)
        benchmark::DoNotOptimize(ReadPugi(text));
}
BENCHMARK(BM_Request_Loomreader);
BENCHMARK(BM_Request_pugixml);
BENCHMARK(BM_GameList_Loomreader);
BENCHMARK(BM_GameList_pugixml);

// Processor time of this thread: on a machine shared with other work, wall
// time would also count the time others had the processor.
double ThreadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Processor time of f over rounds calls.
template <class F> double Time(F f, int rounds) {
    const double t0 = ThreadSeconds();
    for (int i = 0; i < rounds; ++i)
        f();
    return ThreadSeconds() - t0;
}

// Ratio of ours to pugixml: short blocks of each, taken in turn, and the
// median of the blocks' ratios, so that a burst of other work on the machine
// falls on both sides alike or on one block only.
template <class F, class G> double Ratio(F ours, G pugi, int rounds) {
    const int blocks = 21;
    std::vector<double> ratios;
    for (int b = 0; b < blocks; ++b) {
        const double o = Time(ours, rounds / blocks);
        const double p = Time(pugi, rounds / blocks);
        ratios.push_back(o / p);
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::string text;
    const std::string list = GameList();
    std::printf("game list text: %zu characters\n", list.size());
    const double req = Ratio(
        [&] {
            WriteRequestOurs(text);
            ReadOurs(text);
        },
        [&] {
            WriteRequestPugi(text);
            ReadPugi(text);
        },
        42000);
    const double gl = Ratio([&] { ReadOurs(list); }, [&] { ReadPugi(list); }, 4200);
    std::printf("ratio ours/pugixml: request write+read %.2f, game list read %.2f\n", req, gl);
    return 0;
}
