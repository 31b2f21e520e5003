// The XML reader and the evaluator on the texts the plug-in reads: a preset
// file (up to 512 are read at start-up), a wide element (linear time in the
// number of siblings) and skin-style expressions.
#include <benchmark/benchmark.h>

#include <string>

#include "KetCalc.h"
#include "xmlReader.h"

namespace {

std::string presetText()
{
    std::string xml = "<SETTINGS>\n<PRESET name=\"Soft Pad\">\n";
    for (int i = 0; i < 178; ++i)
        xml += "<SET param=\"param_lfo1_rate\"   value=\"0.500000\" />\n";
    xml += "</PRESET>\n</SETTINGS>\n";
    return xml + std::string(2136, '\0');
}

void BM_ReadPreset(benchmark::State& state)
{
    const std::string text = presetText();
    for (auto _ : state) {
        xmltag_tag* root = readXMLMemory(text.data(), text.size());
        benchmark::DoNotOptimize(root);
        freeTag(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadPreset);

void BM_ReadWideElement(benchmark::State& state)
{
    std::string text = "<r>";
    for (int64_t i = 0; i < state.range(0); ++i)
        text += "<c a=\"1\"/>";
    text += "</r>";
    for (auto _ : state) {
        xmltag_tag* root = readXMLMemory(text.data(), text.size());
        benchmark::DoNotOptimize(root);
        freeTag(root);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadWideElement)->Range(1000, 100000)->Complexity();

void BM_Evaluate(benchmark::State& state)
{
    KetCalc calc;
    int pos = 0;
    double v = 0;
    for (const char* c : {"ROW_TOP = 40", "ROW_GAP = 64", "KNOB_W = 48", "LOW = 1", "MID = 2"}) {
        pos = 0;
        calc.evaluate(c, &pos, &v);
    }
    for (auto _ : state) {
        pos = 0;
        calc.evaluate("row_top + ROW_GAP * 2 + KNOB_W", &pos, &v);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_Evaluate);

}  // namespace
