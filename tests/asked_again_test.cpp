// Answers asked again, in whole-program sessions of both level-based programs: whatever was typed
// before, the screen at the next confirmation or menu shows only the answer accepted at its place,
// no fragment of an earlier answer or message, and no number below zero where none can exist; the
// refused answer had its message on row 24 while it was asked again.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "aminoglycoside/flow.h"
#include "tests/session.h"
#include "theophylline/flow.h"
#include "vancomycin/flow.h"

namespace {

using dosing::testing::FindScreen;
using dosing::testing::Pad;
using dosing::testing::RowAt;
using dosing::testing::RunSession;

std::string Row(const std::string& text) { return Pad(text, 81); }

struct Case {
  const char* what;
  void (*run)(dosing::Session&);
  std::string keys;
  std::string message;  // on row 24 while the answer is asked again; empty: asked again silently
  int row;              // a row of the last screen, the next confirmation or menu
  std::string shown;    // that row exactly
};

// Aminodose: main menu 1, then the gentamicin patient's answers.
const std::string kAminoMenu = "1\n";
const std::string kAminoPatient = "m\n154\n70\n40\nn\nn\n1.0\n2\n1\nn\ny\n";
// Its derived values with the standard targets and a loading dose, then the regimen screen (the
// pause takes one key).
const std::string kAminoToRegimen = kAminoMenu + kAminoPatient + "n\n140\n ";
// Vancodose: main menu 1 and the male patient up to his confirmation.
const std::string kVancoPatient = "1\nm\n154\n70\n40\n1\n";
const std::string kVancoToDoses = kVancoPatient + "y\n ";

void (*const kAmino)(dosing::Session&) = aminoglycoside::Run;
void (*const kVanco)(dosing::Session&) = vancomycin::Run;

const Case kCases[] = {
    // Unreadable and overflowing numbers: the console's words on row 24, the field blanked.
    {"weight 154,5 then 154", kAmino, kAminoMenu + "m\n154,5\n154\n70\n40\nn\nn\n1.0\n2\n1\nn\n",
     "?Redo from start", 6, "         WEIGHT IN POUNDS 154"},
    {"weight 154,5 then 154: the rows under it", kAmino,
     kAminoMenu + "m\n154,5\n154\n70\n40\nn\nn\n1.0\n2\n1\nn\n", "?Redo from start", 7,
     "         HEIGHT IN INCHES 70"},
    {"weight 154,5 then 154 in vancodose", kVanco, "1\nm\n154,5\n154\n70\n40\n1\n",
     "?Redo from start", 6, "         WEIGHT IN POUNDS 154"},
    {"dose 1e40 then 130", kAmino, kAminoToRegimen + "8\n1e40\n130\n", "?Overflow", 13,
     "    ENTER DOSE (MG)= 130"},
    // Answers outside the accepted list: blanked and asked again without a word.
    {"sex male then M", kAmino, kAminoMenu + "male\nM\n154\n70\n40\nn\nn\n1.0\n2\n1\nn\n", "", 5,
     "         SEX (M OR F) M"},
    {"renal failure yes then n", kAmino, kAminoMenu + "m\n154\n70\n40\nyes\nn\nn\n1.0\n2\n1\nn\n",
     "", 10, "         DOES PATIENT HAVE CHRONIC RENAL FAILURE (Y OR N)? n"},
    {"sex MALE then M in vancodose", kVanco, "1\nMALE\nM\n154\n70\n40\n1\n", "", 5,
     "         SEX (M OR F) M"},
    // Menu answers fractional or out of range.
    {"menu 2.5, 0, 5 then 3", kVanco, "2.5\n0\n5\n3\n", "", 20,
     "                         ENTER NUMBER OF OPTION? 3"},
    {"hydration 2.5, 0, 5 then 2", kAmino, kAminoMenu + "m\n154\n70\n40\nn\nn\n1.0\n2.5\n0\n5\n2\n1\nn\n",
     "", 16, "         CHOOSE HYDRATION STATUS OF PATIENT: NORMAL"},
    {"option 2.5, 0, 5 then 1", kAmino, kAminoToRegimen + "8\n130\n2.5\n0\n5\n1\n", "", 10,
     "    ENTER DOSING INTERVAL (HRS)="},
    // Typed quantities below zero, refused where they are typed.
    {"weight -154", kAmino, kAminoMenu + "m\n-154\n154\n70\n40\nn\nn\n1.0\n2\n1\nn\n",
     "WEIGHT MUST NOT BE NEGATIVE", 6, "         WEIGHT IN POUNDS 154"},
    {"height -70", kVanco, "1\nm\n154\n-70\n70\n40\n1\n", "HEIGHT MUST NOT BE NEGATIVE", 7,
     "         HEIGHT IN INCHES 70"},
    {"age -40", kVanco, "1\nm\n154\n70\n-40\n40\n1\n", "AGE MUST NOT BE NEGATIVE", 8,
     "         AGE IN YEARS 40"},
    {"earlier creatinine -1", kAmino, kAminoMenu + "m\n154\n70\n40\nn\ny\n1.0\n-1\n0.8\n2\n2\n1\nn\n",
     "EARLIER SERUM CREATININE MUST NOT BE NEGATIVE", 13, "         EARLIER SERUM CREATININE 0.8"},
    {"days -2", kAmino, kAminoMenu + "m\n154\n70\n40\nn\ny\n1.0\n0.8\n-2\n2\n2\n1\nn\n",
     "NUMBER OF DAYS BETWEEN CREATININE LEVELS MUST NOT BE NEGATIVE", 14,
     "         NUMBER OF DAYS BETWEEN CREATININE LEVELS 2"},
    {"infusion time -1", kAmino, kAminoMenu + "m\n154\n70\n40\nn\nn\n1.0\n2\n1\ny\n-1\n1\n",
     "INFUSION TIME MUST NOT BE NEGATIVE", 20, "         ENTER NEW INFUSION TIME IN HOURS:1"},
    {"loading dose -140", kAmino, kAminoMenu + kAminoPatient + "n\n-140\n140\n", "LOADING DOSE MUST NOT BE NEGATIVE",
     16, "    ENTER ACTUAL LOADING DOSE (MG) = 140"},
    {"interval -8", kAmino, kAminoToRegimen + "-8\n8\n", "DOSING INTERVAL MUST NOT BE NEGATIVE", 10,
     "    ENTER DOSING INTERVAL (HRS)= 8"},
    {"dose -100", kAmino, "2\n" + kAminoPatient + " 8\n-100\n100\n", "DOSE MUST NOT BE NEGATIVE", 8,
     "    ENTER DOSE (MG)= 100"},
    {"target peak -8", kAmino, kAminoMenu + kAminoPatient + "y\n-8\n8\n1.5\n",
     "TARGET PEAK LEVEL MUST NOT BE NEGATIVE", 10, "    ENTER TARGET PEAK LEVEL= 8"},
    {"vancodose maintenance dose -1000", kVanco, kVancoToDoses + "1750\n-1000\n1000\n",
     "MAINTENANCE DOSE MUST NOT BE NEGATIVE", 14, "    ENTER ACTUAL MAINTENANCE DOSE (MG)= 1000"},
    {"vancodose interval -12", kVanco, kVancoToDoses + "1750\n1000\n-12\n12\n",
     "INTERVAL MUST NOT BE NEGATIVE", 15, "    ENTER ACTUAL INTERVAL (HOURS)= ? 12"},
    {"vancodose trough before -8", kVanco, "2\nn\nn\n-8\n8\n30\n", "TROUGH LEVEL BEFORE DOSE MUST NOT BE NEGATIVE",
     11, "         ENTER TROUGH LEVEL BEFORE DOSE= 8"},
    {"vancodose sample dose -1000", kVanco, "2\nn\nn\n0\ny\n-1000\n1000\n",
     "DOSE MUST NOT BE NEGATIVE", 4, "    ENTER THE DOSE (MG) OF THE SAMPLE INFUSION 1000"},
    {"aminodose peak level -8", kAmino, "3\n1\nn\nn\n0\ny\n120\n-8\n8\n",
     "PEAK LEVEL MUST NOT BE NEGATIVE", 6, "    ENTER THE PEAK LEVEL= 8"},
    {"aminodose hours between samples -6", kAmino, "3\n1\nn\nn\n0\ny\n120\n8\n30\n1\n-6\n6\n",
     "TIME BETWEEN PEAK AND TROUGH SAMPLES MUST NOT BE NEGATIVE", 12,
     "    ENTER THE TIME (HOURS) BETWEEN PEAK AND TROUGH SAMPLES= 6"},
    // Sets of values refused at their screen's confirmation: the screen is asked again.
    {"aminodose age 200", kAmino, kAminoMenu + "m\n154\n70\n200\nn\nn\n1.0\n2\n1\nn\ny\n",
     "AGE, HEIGHT AND WEIGHT GIVE A CREATININE CLEARANCE BELOW ZERO", 5, "         SEX (M OR F)"},
    {"vancodose age 200", kVanco, "1\nm\n154\n70\n200\n1\ny\n",
     "AGE, HEIGHT AND WEIGHT GIVE A CREATININE CLEARANCE BELOW ZERO", 5, "         SEX (M OR F)"},
    {"aminodose creatinine rising from 0.1 to 10 in 0.1 days", kAmino,
     kAminoMenu + "m\n154\n70\n40\nn\ny\n10\n0.1\n0.1\n2\n1\nn\ny\n",
     "SERUM CREATININE VALUES GIVE A CREATININE CLEARANCE BELOW ZERO", 5, "         SEX (M OR F)"},
    {"aminodose height 30", kAmino, kAminoMenu + "m\n154\n30\n40\nn\nn\n1.0\n2\n1\nn\ny\n",
     "HEIGHT GIVES A LEAN BODY WEIGHT AT OR BELOW ZERO", 5, "         SEX (M OR F)"},
    {"vancodose height 30", kVanco, "1\nf\n154\n30\n40\n1\ny\n",
     "HEIGHT GIVES A LEAN BODY WEIGHT AT OR BELOW ZERO", 5, "         SEX (M OR F)"},
    {"aminodose target peak 1, trough 8", kAmino, kAminoMenu + kAminoPatient + "y\n1\n8\ny\n",
     "TARGET TROUGH LEVEL MUST BE BELOW THE TARGET PEAK LEVEL", 10, "    ENTER TARGET PEAK LEVEL="},
    {"vancodose target peak 5, trough 5", kVanco, "2\nn\ny\n5\n5\ny\n",
     "TARGET TROUGH LEVEL MUST BE BELOW THE TARGET PEAK LEVEL", 7, "         ENTER TARGET PEAK LEVEL="},
    {"vancodose trough before far above the peak", kVanco, "2\nn\nn\n100\n0\ny\n1000\n30\n0\n10\n10\ny\n",
     "TRUE PEAK AND TRUE TROUGH GIVE A VOLUME OF DISTRIBUTION BELOW ZERO", 4,
     "    ENTER THE DOSE (MG) OF THE SAMPLE INFUSION"},
};

TEST(AskedAgainTest, TheScreenShowsOnlyWhatWasAccepted) {
  const std::regex negativeNumber("(^|[ =?])-[0-9.]");
  for (const auto& k : kCases) {
    const auto r = RunSession(k.run, k.keys);
    ASSERT_GE(r.screens.size(), 2u) << k.what;
    const auto& last = r.Last();
    EXPECT_EQ(RowAt(last, k.row), Row(k.shown)) << k.what << "\n" << r.Dump(r.screens.size() - 1);
    for (const auto& row : last) {
      EXPECT_FALSE(std::regex_search(row, negativeNumber)) << k.what << ": " << row;
      EXPECT_EQ(row.find("?Redo"), std::string::npos) << k.what << ": " << row;
    }
    if (k.message.empty()) {
      for (const auto& screen : r.screens) EXPECT_EQ(RowAt(screen, 24), Row("")) << k.what;
      continue;
    }
    EXPECT_FALSE(FindScreen(r, 24, k.message).empty()) << k.what;
  }
}

// A set refused at its screen's confirmation and then answered again: the reason stood under the
// screen while it was answered again, and is gone from under the next confirmation, which shows
// only the answers that will be used. Every confirmed screen runs the same loop; one case a kind.
TEST(AskedAgainTest, ARefusalIsGoneByTheNextConfirmation) {
  const std::string aminoOld = kAminoMenu + "m\n154\n70\n200\nn\nn\n1.0\n2\n1\nn\ny\n";
  const Case cases[] = {
      {"aminodose patient", kAmino, aminoOld + "m\n154\n70\n40\nn\nn\n1.0\n2\n1\nn\n",
       "AGE, HEIGHT AND WEIGHT GIVE A CREATININE CLEARANCE BELOW ZERO", 23,
       "    IS ABOVE CORRECT (Y OR N)? "},
      {"vancodose patient", kVanco, "1\nm\n154\n70\n200\n1\ny\nm\n154\n70\n40\n1\n",
       "AGE, HEIGHT AND WEIGHT GIVE A CREATININE CLEARANCE BELOW ZERO", 11,
       "    IS ABOVE CORRECT (Y OR N)? "},
      {"aminodose targets", kAmino, kAminoMenu + kAminoPatient + "y\n1\n8\ny\n8\n1\n",
       "TARGET TROUGH LEVEL MUST BE BELOW THE TARGET PEAK LEVEL", 13,
       "    ARE TARGET LEVELS CORRECT (Y OR N)? "},
      {"vancodose sample levels", kVanco,
       "2\nn\nn\n100\n0\ny\n1000\n30\n0\n10\n10\ny\n1000\n30\n0\n10\n10\n",
       "TRUE PEAK AND TRUE TROUGH GIVE A VOLUME OF DISTRIBUTION BELOW ZERO", 15,
       "    IS ABOVE CORRECT (Y OR N) ? "},
      {"theodose levels", theophylline::Run,
       "2\nm\n154\n70\n40\ny\n1\n40\n0\n0\n6\ny\n40\n8\n10\n6\n",
       "FIRST AND SECOND LEVELS MUST NOT BOTH BE ZERO", 8, "    IS ABOVE CORRECT (Y OR N) ? "},
  };
  for (const auto& k : cases) {
    const auto r = RunSession(k.run, k.keys);
    EXPECT_FALSE(FindScreen(r, 24, k.message).empty()) << k.what;
    EXPECT_EQ(RowAt(r.Last(), k.row), Row(k.shown)) << k.what << "\n" << r.Dump(r.screens.size() - 1);
    EXPECT_EQ(RowAt(r.Last(), 24), Row("")) << k.what;
  }
}

// A reason typed away by an accepted answer is gone from row 24 at the next question.
TEST(AskedAgainTest, TheReasonGoesWithTheAcceptedAnswer) {
  const auto r = RunSession(aminoglycoside::Run, "1\nm\n154,5\n154\n");
  ASSERT_GE(r.screens.size(), 5u);
  EXPECT_EQ(RowAt(r.screens[3], 24), Row("?Redo from start"));
  EXPECT_EQ(RowAt(r.screens[3], 6), Row("         WEIGHT IN POUNDS"));
  EXPECT_EQ(RowAt(r.screens[3], 7), Row(""));
  EXPECT_EQ(RowAt(r.screens[4], 24), Row(""));
  EXPECT_EQ(RowAt(r.screens[4], 6), Row("         WEIGHT IN POUNDS 154"));
}

}  // namespace
