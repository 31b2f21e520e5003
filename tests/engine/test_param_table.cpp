// The parameter table: every id's name, key, unit, default and value text.
#include <gtest/gtest.h>

#include "ParamTable.h"
#include "support/CiSkip.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The reference table, one line per id or id range:
// id | name | key | unit | default | form.
const char* const kReferenceRows = R"rows(
0|"LFO1 rate"|"param_lfo1_rate"||0.1|LFO rate
1|"LFO1 type"|"param_lfo1_type"||0|LFO type
2|"LFO1 sync"|"param_lfo1_sync"||0|LFO sync
3|"LFO2 rate"|"param_lfo2_rate"||0|LFO rate
4|"LFO2 type"|"param_lfo2_type"||0|LFO type
5|"LFO2 sync"|"param_lfo2_sync"||0|LFO sync
6|"Pluck Velo"|"param_string_pluck_velo_sense"||1.0|number
7|"Pluck Symm"|"param_string_pluck_symmetry"||0|number
8|"Pluck Width"|"param_string_pluck_width"||0|number
9|"Pluck Floor"|"param_string_pluck_smoothness"||0|number
10|"Pluck Gain"|"param_string_pluck_level"||0|number
11|"Noise freq"|"param_noise_freq"||0.4|number
12|"Noise bw"|"param_noise_bw"||0.1|number
13|"Noise Ktk"|"param_noise_keytrack"||0.4|tracking
14|"Noise velo"|"param_noise_velo_sense"||1.0|number
15|"Noise String"|"param_noise_string_level"||0.4|number
16|"Noise Horn"|"param_noise_horn_level"||0|number
17|"Lips am1"|"param_horn_am1_detune"|cents|0|lip detune
18|"Lips am2"|"param_horn_am2_detune"|cents|0|lip detune
19|"Lips Resonance"|"param_offset"||0|number
20|"Lips PE"|"param_pressure"|energy|0|on-off
21|"Lips B+R"|"param_feedback1"||0|number
22|"Lips Ktk"|"param_offset_keytrack"||0|tracking
23|"Lips Velo"|"param_horn_velo_sense"||1.0|number
24|"Glide"|"param_string_feedback"||0.9999999|number
25|"String Ktk"|"param_string_feedback_keytrack"||0.5|tracking
26|"String LP"|"param_string_lpf"||0|low-pass
27|"String HP"|"param_string_hpf"||0|high-pass
28|"String coarse"|"param_string_coarse_tune"|semi|0.5|coarse
29|"String fine"|"param_string_fine_tune"|cents|0.5|fine
30|"String SM"|"param_string_self_modulation"||0|on-off
31|"String Wi"|"param_string_wave_inversion"||0|on-off
32|"String CP"|"param_string_couple_on"||0|on-off
33|"String Gain"|"param_string_output"||0|number
34|"String Pan"|"param_string_pan"||0|pan
35|"String FX"|"param_string_fx_send"||1.0|number
36|"String XM"|"param_xm_to_horn"||0|number
37|"Horn B+R"|"param_feedback2"||0|number
38|"Horn LP"|"param_lpf"||0.7|number
39|"Horn coarse"|"param_horn_coarse_tune"|semi|0.5|coarse
40|"Horn fine"|"param_horn_fine_tune"|cents|0.5|fine
41|"Horn SM"|"param_horn_self_modulation"||0|self-modulation
42|"Horn Wi"|"param_horn_wave_inversion"||0|on-off
43|"Horn Gain"|"param_horn_output"||0.4|number
44|"Horn Pan"|"param_horn_pan"||0|pan
45|"Horn FX"|"param_horn_fx_send"||1.0|number
46|"Horn XM"|"param_xm_to_string"||0|number
47|"Env A"|"param_a"|ms|0|time
48|"Env D"|"param_d"|ms|0.1|time
49|"Env S"|"param_s"|%|0.9|sustain
50|"Env R"|"param_r"|ms|0|time
51|"EQ 1"|"param_eq_1"||0.4|number
52|"EQ 2"|"param_eq_2"||0.4|number
53|"EQ on"|"param_eq_on"||1.0|on-off
54|"FX 1"|"param_fx_1"||0.3|number
55|"FX 2"|"param_fx_2"||0.7|number
56|"FX 3"|"param_fx_3"||0.9|number
57|"FX on"|"param_fx_on"||1.0|on-off
58|"Poly"|"param_max_voices"||1.0|voices
59|"Master Gain"|"param_master_gain"||0|number
60|"lfo1 to lfo2"|"param_lfo1_send_LFO_2_rate"||0|number
61|"lfo1 to noise fq"|"param_lfo1_send_noise_fq"||0|number
62|"lfo1 to noise horn"|"param_lfo1_send_noise_horn"||0|number
63|"lfo1 to am2"|"param_lfo1_send_horn_am2_pitch"||0|number
64|"lfo1 to lips"|"param_lfo1_send_lips_brite"||0|number
65|"lfo1 to horn pitch"|"param_lfo1_send_horn_pitch"||0|number
66|"lfo2 to lfo1"|"param_lfo2_send_LFO_1_rate"||0|number
67|"lfo2 to noise string"|"param_lfo2_send_noise_string"||0|number
68|"lfo2 to Lips A"|"param_lfo2_send_lips_A"||0|number
69|"lfo2 string gain"|"param_lfo2_send_string_gain"||0|number
70|"lfo2 to XM 2"|"param_lfo2_send_horn_XM"||0|number
71|"lfo2 to string pitch"|"param_lfo2_send_string_pitch"||0|number
72|"env1 to XM 2"|"param_Env1_send_horn_XM"||0|number
73|"env1 to XM 1"|"param_Env1_send_string_XM"||0|number
74|"env1 to lfo1"|"param_Env1_send_LFO_1_rate"||0|number
75|"env1 to lfo2"|"param_Env1_send_LFO_2_rate"||0|number
76|"env1 to noise horn"|"param_Env1_send_noise_horn"||0|number
77|"env1 to am2"|"param_Env1_send_horn_am2_pitch"||0|number
78|"Lips A"|"param_a_offset"||0|number
79|"Lips R"|"param_r_offset"||0|number
80|"Horn Ktk"|"param_horn_keytrack"||0.5|tracking
81|"8a Transpose"|"param_8a"||1.0|on-off
82|"Master pitch"|"param_tuning"||0|master pitch
83|"PB range"|"param_pitchBd"||0|number
84|"LFOs as ENV"|"param_single_lfo"||0|LFO mode
85|"Pluck rand"|"param_randomize"||0|number
86|"EQ ab"|"param_eq_ab"||0|number
87|"FX ab"|"param_fx_ab"||1.0|number
88|"Legato"|"param_legato"||0|legato
89|"String DC"|"param_DC_String"||not set|on-off
90|"Lips ++AM"|"param_moreAM"||0|on-off
91|"Unused"|"param_extra8"||not set|number
92|"String Stiffness"|"param_stiffness"||not set|number
93|"SA algo"|"param_a_lp_smoother"||not set|on-off
94|"Horn PTH track"|"param_fix_horn"||not set|pitch track
95|"Add Wave to Noise"|"param_Wave_to_Noise"||0|wave
96 to 131|"StrAdj %02d" with 01 to 36|"tuning_array"||0.5|tuning
132|"internal"|"tuning_array"||0.5|number
133 to 168|"HrnAdj %02d" with 01 to 36|"tuning_array"||0.5|tuning
169|"internal"|"tuning_array"||0.5|number
170|"dB Low Shelf"|"param_eq_GLs"||0|shelf gain
171|"Hz Low Shelf"|"param_eq_FLs"||0|low corner
172|"dB Hi Shelf"|"param_eq_GHs"||0|shelf gain
173|"Hz Hi Shelf"|"param_eq_FHs"||0|high corner
174|"dB Main"|"param_eq_G2"||0|shelf gain
175|"LH Bal"|"param_eq_pwr"||0|shelf gain
176|"Mode ab"|"param_ap_ab"||0|EQ position
177|"AP EQ on"|"param_ap_on"||0|number
178|"internal"|none||none|none
179|"Gain Macro"|none||0.5|gain macro
180|"XM Modif"|none||0.5|XM macro
181|"internal"|none||0|none
182|"internal"|none||none|none
)rows";

// One parsed line of the table above. A range such as "96 to 131" stays a single row, and the test
// expands it into ids. For a line with one id, first and last are equal.
struct RefRow {
    int first = 0, last = 0;
    std::string name;     // a "%02d" pattern when numbered
    bool numbered = false;
    std::string key;      // "none": no key
    std::string unit;
    std::string value;    // a number, "not set" or "none"
    // Names the set of value texts in kFormSamples that every id of this row must show, so the
    // spelling has to match a key there.
    std::string form;
};

std::string unquote(const std::string& s)
{
    // Takes the text between the first and the last quote, which also drops a suffix: "StrAdj
    // %02d" with 01 to 36 becomes StrAdj %02d. A cell with no quotes, such as none, comes back
    // unchanged, and so does one with a single quote, where both searches find the same position.
    size_t a = s.find('"'), b = s.rfind('"');
    return a == std::string::npos || a == b ? s : s.substr(a + 1, b - a - 1);
}

// Splits kReferenceRows into lines and each line into its six cells. The rows keep the order of
// the text, which the test relies on when it checks that the ids run on without a gap.
std::vector<RefRow> referenceRows()
{
    std::vector<RefRow> rows;
    std::istringstream in(kReferenceRows);
    std::string line;
    while (std::getline(in, line)) {
        // The raw string starts with a line break right after its opening delimiter, so the first
        // line read is empty.
        if (line.empty())
            continue;
        std::vector<std::string> cols;
        std::istringstream cells(line);
        std::string cell;
        // Two bars in a row give an empty cell, which is how a row without a unit keeps its later
        // columns in place.
        while (std::getline(cells, cell, '|'))
            cols.push_back(cell);
        // getline yields no cell after a bar that ends the line. Padding to six keeps the indexing
        // below in range for a row whose last cells are empty.
        while (cols.size() < 6)
            cols.push_back("");
        RefRow r;
        // stoi stops at the first character that is not a digit, so "96 to 131" gives 96 here.
        r.first = std::stoi(cols[0]);
        size_t to = cols[0].find(" to ");
        // The separator is four characters long: in "96 to 131" it is found at 2, and the text
        // from 6 on is "131".
        r.last = to == std::string::npos ? r.first : std::stoi(cols[0].substr(to + 4));
        r.name = unquote(cols[1]);
        // Tested on the raw cell, because unquote has already cut the suffix from the name.
        r.numbered = cols[1].find(" with 01 to ") != std::string::npos;
        r.key = unquote(cols[2]);
        r.unit = cols[3];
        r.value = cols[4];
        r.form = cols[5];
        rows.push_back(r);
    }
    return rows;
}

// A parameter block to display from: live values and host-getter values,
// 0 where nothing is set. It fails the test when asked for an id outside
// the table.
class FakeReader : public ParamReader {
public:
    // Two separate maps, so a test can give an id different values in each and tell from the text
    // which getter was used.
    std::map<int, float> live, host;
    float value(int id) const override { return lookup(live, id); }
    float hostValue(int index) const override { return lookup(host, index); }

private:
    // Both getters end here, so the range check covers either way of reading. EXPECT_TRUE records
    // the failure and carries on, so a bad id still gets a value back and the test runs to its
    // end.
    static float lookup(const std::map<int, float>& m, int id)
    {
        EXPECT_TRUE(id >= 0 && id <= 182) << "asked for id " << id;
        auto it = m.find(id);
        // Uses find rather than operator[], which would insert the missing id and cannot be called
        // on a const map.
        return it == m.end() ? 0.0f : it->second;
    }
};

std::string display(int id, const ParamReader& reader)
{
    // Large enough that nothing is cut: the longest texts come from the macros, which print two
    // floats, and stay near 100 characters even for the largest finite values.
    char text[256];
    paramDisplay(id, reader, text, sizeof(text));
    return text;
}

std::string display(int id, float v)
{
    FakeReader r;
    // Sets both maps, so the caller need not know which getter the id is read through. Every other
    // id reads as 0, which is the state the samples in kFormSamples assume.
    r.live[id] = r.host[id] = v;
    return display(id, r);
}

std::string name(int id)
{
    char text[256];
    paramName(id, text, sizeof(text));
    return text;
}

std::string label(int id)
{
    char text[256];
    paramLabel(id, text, sizeof(text));
    return text;
}

// A value and the exact text expected for it. Many samples sit on both sides of a switching point,
// so a changed comparison or rounding shows up as a different text.
struct Sample {
    float v;
    const char* text;
};

// Value texts of each form with every other value at 0 (so the LFO rates
// run free and the macros show their targets at 0).
const std::map<std::string, std::vector<Sample>> kFormSamples = {
    {"number", {{0.0f, "0.00"}, {0.333f, "0.33"}, {1.0f, "1.00"}, {-0.25f, "-0.25"}, {2.5f, "2.50"}}},
    // Exactly 0.5 follows each switch's own test (checked against the sound
    // through the plug-in binary).
    {"on-off", {{0.0f, "OFF"}, {0.49f, "OFF"}, {0.51f, "ON"}, {1.0f, "ON"}}},
    {"LFO rate", {{0.0f, "0.01"}, {0.5f, "5.26"}, {1.0f, "21.00"}}},
    {"LFO type", {{0.0f, "SIN"}, {0.12f, "SIN"}, {0.13f, "TRI"}, {0.25f, "TRI"}, {0.5f, "SQR"},
                  {0.75f, "RAMP UP"}, {1.0f, "RAMP DOWN"}, {-0.2f, "SIN"}, {-0.4f, "unknown"}, {1.2f, "unknown"}}},
    // 0.7f and 0.9f lie just below 0.7 and 0.9 in double precision.
    {"LFO sync", {{0.0f, "OFF"}, {0.05f, "OFF"}, {0.1f, "1/8"}, {0.2f, "1/8"}, {0.3f, "1/8T"}, {0.4f, "1/8T"},
                  {0.5f, "1/16"}, {0.6f, "1/16"}, {0.7f, "1/16"}, {0.8f, "1/16T"}, {0.9f, "1/16T"},
                  {0.95f, "1/32"}, {1.0f, "1/32"}}},
    // 0.5001f lies just above 0.5001 in double precision.
    {"tracking", {{0.5f, " 0.00"}, {0.4999f, " 0.00"}, {0.5001f, "+0.00"}, {0.75f, "+0.50"}, {1.0f, "+1.00"},
                  {0.25f, "-0.50"}, {0.0f, "-1.00"}}},
    {"lip detune", {{0.0f, "-100.0"}, {0.25f, "-50.0"}, {0.5f, "0.0"}, {1.0f, "100.0"}}},
    {"low-pass", {{0.0f, "0.00"}, {0.98f, "0.98"}, {0.99f, "OFF"}, {1.0f, "OFF"}}},
    {"high-pass", {{0.0f, "OFF"}, {0.01f, "OFF"}, {0.02f, "0.02"}, {1.0f, "1.00"}}},
    {"coarse", {{0.0f, "-12"}, {0.5f, "0"}, {0.52f, "0"}, {0.53f, "1"}, {1.0f, "12"}, {-0.1f, "-13"}}},
    {"fine", {{0.0f, "-100"}, {0.5f, "0"}, {0.75f, "50"}, {1.0f, "100"}, {-0.1f, "-119"}}},
    {"pan", {{0.5f, " 0.00"}, {0.75f, "R=0.50"}, {1.0f, "R=1.00"}, {0.25f, "L=0.50"}, {0.0f, "L=1.00"}}},
    {"self-modulation", {{0.0f, "N"}, {0.24f, "N"}, {0.25f, "A"}, {0.74f, "A"}, {0.75f, "B"}, {1.0f, "B"}}},
    {"time", {{0.0f, "0.00"}, {0.1f, "20.00"}, {0.5f, "500.00"}, {1.0f, "2000.00"}}},
    {"sustain", {{0.0f, "0"}, {0.9f, "90"}, {1.0f, "100"}}},
    {"voices", {{0.0f, "2"}, {0.07f, "2"}, {0.08f, "4"}, {0.5f, "10"}, {1.0f, "16"}, {-0.1f, "2"}, {1.1f, "unknown"}}},
    {"master pitch", {{0.0f, "-100"}, {0.25f, "-50"}, {0.5f, "0"}, {1.0f, "100"}, {-0.1f, "-120"}}},
    {"LFO mode", {{0.0f, "RUN = OFF"}, {0.09f, "RUN = OFF"}, {0.1f, "DOWN 1"}, {1.0f / 6.0f, "DOWN 1"}, {0.2f, "DOWN 1"},
                  {0.4f, "UP 1"}, {0.5f, "DOWN 2"}, {0.6f, "DOWN 2"}, {0.8f, "UP 2"}, {1.0f, "UP 1 UP 2"}}},
    {"legato", {{0.0f, "Poly On"}, {0.49f, "Poly On"}, {0.5f, "Mono On"}, {1.0f, "Mono On"}, {-1.4f, "Poly On"},
                {1.5f, "unknown"}, {-1.5f, "unknown"}}},
    {"pitch track", {{0.0f, "Active"}, {0.24f, "Active"}, {0.25f, "No Tracking"}, {1.0f, "No Tracking"},
                     {1.25f, "unknown"}}},
    {"wave", {{0.0f, "0.00"}, {0.46f, "0.50"}, {0.92f, "1.00"}, {0.93f, "type 1"}, {0.936f, "type 1"},
              {0.94f, "type 2"}, {0.96f, "type 3"}, {0.97f, "type 4"}, {0.99f, "type 5"}, {1.0f, "type 5"},
              {1.01f, "unknown"}}},
    {"tuning", {{0.5f, "0"}, {0.495f, "0"}, {0.505f, "0"}, {0.49f, "1"}, {0.25f, "25"}, {0.0f, "50"}, {1.0f, "-50"}}},
    {"shelf gain", {{0.0f, "-12 dB"}, {0.5f, "0 dB"}, {0.75f, "6 dB"}, {1.0f, "12 dB"}}},
    {"low corner", {{0.0f, "50.00  Hz"}, {0.5f, "775.00  Hz"}, {1.0f, "2950.00  Hz"}}},
    {"high corner", {{0.0f, "100.00 Hz"}, {0.5f, "1825.00 Hz"}, {1.0f, "7000.00 Hz"}}},
    {"EQ position", {{0.0f, "pre limiter"}, {0.5f, "pre limiter"}, {0.51f, "post limiter"}, {1.0f, "post limiter"}}},
    {"gain macro", {{0.5f, " Gain A 0.000<>0.000 B"}}},
    {"XM macro", {{0.5f, "XM To B 0.000<>0.000 A"}}},
    {"none", {{0.0f, "0.00"}, {0.7f, "0.00"}}},
};

} // namespace

// Walks the reference rows and compares each id's name, unit, key, default and value texts with
// them. Adding or changing a parameter means editing the reference row too, and a new form also
// needs its samples and a higher form count at the end.
TEST(ParamTable, EveryRowMatchesTheReference)
{
    const auto rows = referenceRows();
    int next = 0;
    for (const RefRow& r : rows) {
        // Each row must start right after the one before it ended. A gap, an overlap or a swapped
        // pair of rows stops the test here, since all later ids would be compared with doubtful
        // rows.
        ASSERT_EQ(r.first, next) << "reference rows out of order";
        next = r.last + 1;
        for (int id = r.first; id <= r.last; id++) {
            // Adds the id to every failure message inside the loop, as most of the checks below do
            // not print it themselves.
            SCOPED_TRACE("id " + std::to_string(id));
            std::string expectedName = r.name;
            if (r.numbered) {
                char buf[32];
                // The number counts from the start of the row's own range: id 96 gives StrAdj 01
                // and id 131 gives StrAdj 36, while id 133 starts again with HrnAdj 01.
                snprintf(buf, sizeof(buf), r.name.c_str(), id - r.first + 1);
                expectedName = buf;
            }
            EXPECT_EQ(name(id), expectedName);
            EXPECT_EQ(label(id), r.unit);
            // A missing key is a null pointer, not an empty string. EXPECT_STREQ on the other
            // branch compares the characters, where EXPECT_EQ would compare addresses.
            if (r.key == "none")
                EXPECT_EQ(paramKey(id), nullptr);
            else
                EXPECT_STREQ(paramKey(id), r.key.c_str());
            // "not set" and "none" are different kinds, yet paramHasDefault is false for both.
            // Code that needs to tell them apart has to ask paramDefaultKind.
            if (r.value == "not set") {
                EXPECT_EQ(paramDefaultKind(id), ParamDefault::NotSet);
                EXPECT_FALSE(paramHasDefault(id));
            } else if (r.value == "none") {
                EXPECT_EQ(paramDefaultKind(id), ParamDefault::None);
                EXPECT_FALSE(paramHasDefault(id));
            } else {
                EXPECT_EQ(paramDefaultKind(id), ParamDefault::Value);
                EXPECT_TRUE(paramHasDefault(id));
                // Exact equality is intended: strtof rounds the decimal text to the nearest float,
                // as the compiler does with a literal such as 0.9999999f. strtof follows
                // LC_NUMERIC, so this needs a locale with a decimal point.
                EXPECT_EQ(paramDefault(id), std::strtof(r.value.c_str(), nullptr));
            }
            // A misspelt form in a row would find no samples and test nothing, so it has to fail
            // the test.
            auto samples = kFormSamples.find(r.form);
            ASSERT_NE(samples, kFormSamples.end()) << "form " << r.form;
            for (const Sample& s : samples->second)
                EXPECT_EQ(display(id, s.v), s.text) << r.form << " at " << s.v;
        }
    }
    // The last row ends at 182, so next must be 183. This catches rows missing from the end, which
    // the check at the top of the loop cannot see.
    EXPECT_EQ(next, 183);
    // A std::map silently drops a second entry with the same key. The count reveals a form that
    // was entered twice, as well as one that was added or removed.
    EXPECT_EQ(kFormSamples.size(), 29u);
}

TEST(ParamTable, KeyListHoldsTheOwnKeysInIdOrder)
{
    ASSERT_EQ(list.size(), 104u);
    std::set<std::string> distinct;
    for (int i = 0; i < 104; i++) {
        // The list skips the ids 96 to 169, which all share the key tuning_array. Entries 0 to 95
        // are the ids themselves, and entries 96 to 103 are the ids 170 to 177: 96 + 74 = 170.
        int id = i < 96 ? i : i + 74;
        // Has to come before the set insertion below, as building a std::string from a null
        // pointer is undefined.
        ASSERT_NE(list[i], nullptr);
        EXPECT_STREQ(list[i], paramKey(id)) << "entry " << i;
        distinct.insert(list[i]);
    }
    // The set keeps one copy of each key, so a repeated key makes it smaller than the list.
    EXPECT_EQ(distinct.size(), 104u) << "a preset key names two ids";
    EXPECT_EQ(distinct.count("tuning_array"), 0u);
}

TEST(ParamTable, OutsideTheTable)
{
    FakeReader r; // fails the test if asked for these ids
    // -1 and 183 are the direct neighbours of the table, where an off-by-one test would show. The
    // extremes of int catch index arithmetic that overflows before the range is checked.
    for (int id : {-1, 183, 1000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(name(id), "internal");
        EXPECT_EQ(label(id), "");
        // Passes the reader itself instead of a value: the other overload would store a value
        // under the invalid id, and the point here is that the reader is not asked at all.
        EXPECT_EQ(display(id, r), "0.00");
        EXPECT_EQ(paramKey(id), nullptr);
        EXPECT_EQ(paramDefaultKind(id), ParamDefault::None);
        EXPECT_EQ(paramDefault(id), 0.0f);
        EXPECT_EQ(paramForm(id), ParamForm::None);
    }
}

// With its sync value at zero an LFO rate shows a plain number, otherwise a multiplier from X 1 to
// X 12 over the range 0 to 1. A sync of 0.05 already selects the multiplier, and -0.0f compares
// equal to zero and does not.
TEST(ParamTable, LfoRateFollowsItsSyncSwitch)
{
    struct Case {
        // rate and sync are the two ids that belong together: 0 with 2, and 3 with 5. v and s are
        // the values given to them.
        int rate, sync;
        float v, s;
        const char* text;
    } cases[] = {
        {0, 2, 0.0f, 0.0f, "0.01"}, {0, 2, 0.0f, 0.05f, "X 1"}, {0, 2, 1.0f, 1.0f, "X 12"},
        {0, 2, 0.5f, -0.0f, "5.26"}, {3, 5, 0.0f, 0.0f, "0.01"}, {3, 5, 0.5f, 0.3f, "X 7"},
    };
    for (const Case& c : cases) {
        FakeReader r;
        r.live[c.rate] = c.v;
        r.live[c.sync] = c.s;
        EXPECT_EQ(display(c.rate, r), c.text) << "id " << c.rate << " sync " << c.s;
    }
    // The other LFO's sync value does not matter.
    FakeReader r;
    // Only id 5 is set, so the sync of the first LFO, id 2, reads as 0 and its rate must stay a
    // plain number.
    r.live[5] = 1.0f;
    EXPECT_EQ(display(0, r), "0.01");
}

// The macro texts are built from other parameters: id 179 shows 33 and then 43, id 180 shows 36
// and then 46. Each pair gets two different values, so a swapped order fails.
TEST(ParamTable, MacrosShowTheirTargets)
{
    FakeReader r;
    r.live[33] = 1.0f;
    r.live[43] = 0.0f;
    r.live[36] = 0.25f;
    r.live[46] = 0.5f;
    EXPECT_EQ(display(179, r), " Gain A 1.000<>0.000 B");
    EXPECT_EQ(display(180, r), "XM To B 0.250<>0.500 A");
}

TEST(ParamTable, ModulationAmountsReadThroughTheHostGetter)
{
    // The two maps hold different values for every id, so the text alone tells which getter
    // supplied it. Both values print exactly with two decimals.
    FakeReader r;
    for (int id = 0; id < 183; id++) {
        r.live[id] = 0.25f;
        r.host[id] = 0.75f;
    }
    // The range starts and ends one id outside 60 to 77, so both edges are checked: 59 and 78 must
    // still show the live value.
    for (int id = 59; id <= 78; id++)
        EXPECT_EQ(display(id, r), id >= 60 && id <= 77 ? "0.75" : "0.25") << "id " << id;
}

TEST(ParamTable, LegatoTextAgreesWithTheLegatoTest)
{
    // Just below 0.5, v + 0.5 rounds to 1 in single precision.
    const float below = std::nextafter(0.5f, 0.0f);
    // isLegatoValue and the text are checked side by side, because the display must not say Mono
    // On for a value that is treated as poly. Here the float is about 0.49999997.
    EXPECT_FALSE(isLegatoValue(below));
    EXPECT_EQ(display(88, below), "Poly On");
    EXPECT_TRUE(isLegatoValue(0.5f));
    EXPECT_EQ(display(88, 0.5f), "Mono On");
    // Adding 0.5 to the float just below 1.5 gives a value just below 2 without rounding up, so
    // this is still Mono On. The samples above show that 1.5 itself is unknown.
    EXPECT_EQ(display(88, std::nextafter(1.5f, 0.0f)), "Mono On");
}

// Texts are bounded by the caller's size and end in NUL; bytes past the
// size stay untouched.
TEST(ParamTable, TextsStayInsideTheBuffer)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Covers both signs of NaN and infinity, the largest finite values for the longest texts, the
    // smallest positive float, and 3e9, which is beyond the 32-bit int limit of 2147483647.
    const float bad[] = {nan, -nan, inf, -inf, FLT_MAX, -FLT_MAX, 1e30f, -1e30f, FLT_TRUE_MIN, 3e9f, -3e9f};
    // Sixteen extra bytes in the buffer below. The largest size passed is 25, so there is ample
    // room behind it in which a write past the size shows up.
    constexpr size_t kGuard = 16;
    constexpr char kFill = '\x5a';
    for (float v : bad) {
        FakeReader r;
        for (int id = 0; id < 183; id++)
            r.live[id] = r.host[id] = v;
        // One id further than the table at each end, so the fallback text for unknown ids goes
        // through the same bounds checks.
        for (int id = -1; id <= 183; id++) {
            char full[256];
            paramDisplay(id, r, full, sizeof(full));
            const size_t fullLen = strlen(full);
            EXPECT_GT(fullLen, 0u);
            // The widest case is a macro with -FLT_MAX twice: each number takes 44 characters
            // (sign, 39 digits, point, three decimals), and with the 12 fixed characters the text
            // is 100 long.
            EXPECT_LT(fullLen, 128u);
            for (size_t size : {size_t(0), size_t(1), size_t(5), size_t(24), size_t(25)}) {
                char buf[64 + kGuard];
                // Refilled for every size, as bytes left over from the last call would hide or
                // fake an overrun.
                memset(buf, kFill, sizeof(buf));
                paramDisplay(id, r, buf, size);
                // Starts at size, so with a size of 0 it requires every byte of the buffer to be
                // untouched, the terminator included.
                for (size_t i = size; i < sizeof(buf); i++)
                    ASSERT_EQ(buf[i], kFill) << "id " << id << " size " << size << " wrote byte " << i;
                // With no room at all there is no terminator, and the string checks below would
                // have nothing valid to read.
                if (size == 0)
                    continue;
                // strnlen stops at size, so a missing terminator is reported by the next check
                // instead of being searched for beyond the buffer.
                const size_t len = strnlen(buf, size);
                ASSERT_LT(len, size) << "no NUL inside the buffer, id " << id;
                // A short buffer must give the start of the full text: a size of 5 leaves four
                // characters, and a size of 1 leaves an empty string.
                EXPECT_EQ(std::string(buf), std::string(full).substr(0, size - 1));
            }
        }
    }
    // One plain name, the last name of each numbered range, and the fallback outside the table.
    // With a size of 4 they become LFO, Str, Hrn and int.
    for (int id : {0, 131, 168, 183}) {
        char buf[8];
        memset(buf, kFill, sizeof(buf));
        paramName(id, buf, 4);
        EXPECT_EQ(std::string(buf), name(id).substr(0, 3));
        EXPECT_EQ(buf[4], kFill);
        // Id 17 has the unit cents, of which two characters and the terminator fit into three
        // bytes.
        paramLabel(17, buf, 3);
        EXPECT_STREQ(buf, "ce");
        // The calls above have written to the first byte, so the fill is needed again before a
        // size of 0 can be shown to write nothing.
        memset(buf, kFill, sizeof(buf));
        paramName(id, buf, 0);
        paramLabel(id, buf, 0);
        EXPECT_EQ(buf[0], kFill);
    }
}

TEST(ParamTable, NonFiniteAndHugeValuesGiveDefinedTexts)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The integer texts are saturated to the 32-bit range first and offset afterwards. For coarse
    // tuning, -2147483648 - 12 gives -2147483660, which no longer fits 32 bits. For fine tuning,
    // 2147483647 - 100 gives 2147483547. NaN differs by form: it reads as SIN or 2 voices, but as
    // unknown for legato and the wave selector.
    struct Case {
        int id;
        float v;
        const char* text;
    } cases[] = {
        {1, nan, "SIN"},            // the same selection as the engine's saturating trunc
        {1, inf, "unknown"},
        {28, -inf, "-2147483660"},  // saturated, then offset without overflow
        {29, inf, "2147483547"},
        {49, inf, "2147483647"},
        {58, nan, "2"},
        {58, inf, "unknown"},
        {88, nan, "unknown"},
        {88, inf, "unknown"},
        {94, nan, "Active"},
        {95, nan, "unknown"},
        {95, inf, "unknown"},
        {6, inf, "inf"},
        {6, -inf, "-inf"},
        {6, nan, "nan"},
        {20, nan, "OFF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(display(c.id, c.v), c.text) << "id " << c.id << " value " << c.v;
    FakeReader r;
    // The sync value selects the multiplier text, whose number must stop at the largest 32-bit int
    // when the rate is infinite.
    r.live[0] = inf;
    r.live[2] = 1.0f;
    EXPECT_EQ(display(0, r), "X 2147483647");
    // The largest finite float is printed in full, 39 digits before the point, with no exponent
    // and no cut.
    EXPECT_EQ(display(6, FLT_MAX), "340282346638528859811704183484516925440.00");
}

// Hosts often set the user's locale; a decimal comma must not reach the
// value texts. Without an installed locale that has one, the test builds
// one from the system's locale sources into a temporary folder.
class DecimalCommaLocale {
public:
    // Tries the installed locales first and builds one only if none has a comma. Each failing step
    // returns early with active_ still false, so the caller has to ask active() before relying on
    // the locale.
    DecimalCommaLocale()
    {
        // A null locale name only queries the current setting. The result is copied at once,
        // because a later setlocale call may overwrite the string it points to.
        const char* old = setlocale(LC_NUMERIC, nullptr);
        saved_ = old ? old : "C";
        if (trySet())
            return;
        if (access("/usr/share/i18n/locales/de_DE", R_OK) != 0)
            return;
        // A writable array rather than a pointer to a literal, as mkdtemp replaces the six X
        // characters in place.
        char dir[] = "/tmp/tessarine-locale-XXXXXX";
        if (!mkdtemp(dir))
            return;
        // Stored before anything is built, so the destructor removes the folder even when a later
        // step fails.
        dir_ = dir;
        std::string cmd = "localedef -i de_DE -f UTF-8 " + dir_ + "/de_DE.UTF-8 >/dev/null 2>&1";
        if (std::system(cmd.c_str()) < 0) // warnings give a non-zero status; trySet tells
            return;
        // glibc searches the folders in LOCPATH for locales, so it has to be set before the second
        // trySet.
        setenv("LOCPATH", dir_.c_str(), 1);
        trySet();
    }

    ~DecimalCommaLocale()
    {
        // The numeric locale belongs to the whole process, so it is put back for the tests that
        // follow, before the folder with the built locale is deleted.
        setlocale(LC_NUMERIC, saved_.c_str());
        if (!dir_.empty()) {
            unsetenv("LOCPATH");
            std::error_code ec;
            // The overload with an error code does not throw on a file system error. An exception
            // leaving a destructor would end the test program.
            std::filesystem::remove_all(dir_, ec);
        }
    }

    bool active() const { return active_; }

private:
    bool trySet()
    {
        // The names are spelling variants and alternatives, as systems differ in what they
        // install. The decimal point is checked as well, because a successful setlocale alone does
        // not prove that the locale uses a comma.
        for (const char* loc : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"})
            if (setlocale(LC_NUMERIC, loc) && localeconv()->decimal_point[0] == ',')
                return active_ = true;
        return false;
    }

    // dir_ stays empty unless a temporary folder was created, which is how the destructor knows
    // whether there is anything to clean up.
    std::string saved_, dir_;
    bool active_ = false;
};

TEST(ParamTable, DecimalPointIsAPointInEveryLocale)
{
    // Lives until the end of the test, so every text below is formatted while the comma locale is
    // in force.
    DecimalCommaLocale comma;
    if (!comma.active())
        SKIP_UNLESS_CI("no locale with a decimal comma available");
    // The expected texts are the same as in the default locale. The three calls cover a plain
    // number, a number with a unit and a macro with two numbers.
    EXPECT_EQ(display(6, 0.5f), "0.50");
    EXPECT_EQ(display(171, 1.0f), "2950.00  Hz");
    FakeReader r;
    r.live[33] = 1.0f;
    EXPECT_EQ(display(179, r), " Gain A 1.000<>0.000 B");
}
