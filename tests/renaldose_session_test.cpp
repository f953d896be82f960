// Whole renaldose sessions on the scripted backend, with the shipped command files and the test
// monograph: keys in, screens and printer bytes out.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "clinical/body_measures.h"
#include "core/frame/dialogs.h"
#include "core/frame/program.h"
#include "renal/catalogue.h"
#include "renal/flow.h"
#include "tests/session.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;
using dosing::testing::FindScreen;
using dosing::testing::Lines;
using dosing::testing::Pad;
using dosing::testing::ReadAll;
using dosing::testing::RowAt;
using dosing::testing::RunSession;
using dosing::testing::SavedSetting;
using dosing::testing::SessionResult;
using dosing::testing::TextAt;
using dosing::testing::WriteScript;
using Snapshot = std::vector<std::string>;

// A whole screen row: the text from column 1, blanks to column 80.
std::string Row(const std::string& text) { return Pad(text, 81); }
std::string Blank() { return std::string(80, ' '); }
const std::string kTitle = Row(std::string(24, ' ') + "DRUG DOSING CONSULTATION");

// The worked man: 154 lb, 70 in, 60 years, no chronic failure, not rising, creatinine 1.0,
// confirmed; then the key that ends the calculated-data pause.
const std::string kMan = "m\n154\n70\n60\nn\nn\n1.0\ny\nx";
// The same man with a creatinine rising from 1.0 to 2.0 over 2 days.
const std::string kRisingMan = "m\n154\n70\n60\nn\ny\n2.0\n1.0\n2\ny\nx";
const std::string kTexts = "500 MG Q8H\nREDUCE TO 250 MG Q12H\ny\n";
const std::string kIdentity = "DOE\nJOHN\n12345\n401\nSMITH\ny\n";
// Print, with the identity, the printer-ready key and no reprint.
const std::string kPrint = "1\n" + kIdentity + "xn\n";

// The monograph the tests install as entry 12.
std::vector<std::string> TestMonograph() {
  std::ifstream in(fs::path(DOSING_TEST_DATA_DIR) / "monographs" / "12.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every snapshot whose row holds the text.
std::vector<Snapshot> ScreensWith(const SessionResult& r, int row, const std::string& text) {
  std::vector<Snapshot> found;
  for (const auto& s : r.screens) {
    if (RowAt(s, row).find(text) != std::string::npos) found.push_back(s);
  }
  return found;
}

// How many times the patient questions and the identity questions were started.
size_t Asked(const SessionResult& r, int row, const std::string& exactRow) {
  size_t n = 0;
  for (const auto& s : r.screens) n += RowAt(s, row) == Row(exactRow);
  return n;
}
size_t PatientPasses(const SessionResult& r) { return Asked(r, 5, "         SEX (M OR F) "); }
size_t IdentityPasses(const SessionResult& r) {
  return Asked(r, 4, "    ENTER PATIENT LAST NAME= ");
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The suite folder of the test's own: the shipped command files and the test monograph.
class RenaldoseSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/dosing-renal-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    suite_ = folder;
    for (const char* file : {"MONOVIEW.BAT", "MONOLIST.BAT", "catalogue.txt"}) {
      fs::copy_file(fs::path(DOSING_SUITE_BUILD_DIR) / file, suite_ / file);
    }
    fs::create_directory(suite_ / "monographs");
    fs::copy_file(fs::path(DOSING_TEST_DATA_DIR) / "monographs" / "12.txt",
                  suite_ / "monographs" / "12.txt");
    setenv("DOSING_SUITE_DIR", suite_.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(suite_, ignored);
  }

  static SessionResult Renal(const std::string& keys) { return RunSession(renal::Run, keys); }

  SavedSetting savedSuite_{"DOSING_SUITE_DIR"};
  fs::path suite_;
};

// A 200-character last name stops at column 80 of its row, so the first name's row shows only the
// first name, and the report prints the names as the screen showed them.
TEST_F(RenaldoseSessionTest, ALongNameStaysOnItsOwnRow) {
  const std::string longName = std::string(100, 'N') + std::string(100, 'L');
  const auto r = Renal("2\n12\n" + kMan + kTexts + "1\n" + longName + "\nANN\n12345\n401\nSMITH\ny\nxn\n");
  const auto identity = FindScreen(r, 6, "ENTER PATIENT FIRST NAME= ANN");
  ASSERT_FALSE(identity.empty());
  EXPECT_EQ(RowAt(identity, 4), Row("    ENTER PATIENT LAST NAME= " + std::string(51, 'N')));
  EXPECT_EQ(RowAt(identity, 5), Blank());
  EXPECT_EQ(RowAt(identity, 6), Row("    ENTER PATIENT FIRST NAME= ANN"));
  EXPECT_NE(r.printed.find("PATIENT: " + std::string(51, 'N') + ", ANN"), std::string::npos);
}

// An empty answer to a number is 0 and shows the 0 before the confirmation: a blank age is the
// child rule's age 0, and the screen says so.
TEST_F(RenaldoseSessionTest, AnEmptyNumberShowsTheZeroItIsTakenAs) {
  const auto r = Renal("2\n12\nm\n154\n70\n\nn\nn\n1.0\n");
  const auto confirm = FindScreen(r, 19, "IS ABOVE CORRECT");
  ASSERT_FALSE(confirm.empty());
  EXPECT_EQ(RowAt(confirm, 8), Row("         AGE IN YEARS 0"));
}

TEST_F(RenaldoseSessionTest, MainMenuAndItsAnswers) {
  const auto r = Renal("0\n7\n-1\nabc\n6\n");
  ASSERT_EQ(r.screens.size(), 6u);
  const auto& menu = r.screens[0];
  EXPECT_EQ(RowAt(menu, 1), kTitle);
  const char* lines[] = {" 1.  ANTI-ARTHRITIC AND ANTI-GOUT AGENTS", " 2.  ANTIMICROBIAL AGENTS",
                         " 3.  CARDIOVASCULAR AGENTS", " 4.  CENTRAL NERVOUS SYSTEM AGENTS",
                         " 5.  MISCELLANEOUS AGENTS", " 6.  RETURN TO MAIN MENU"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(RowAt(menu, 6 + 2 * i), Row(Pad("", 17) + lines[i]));
    EXPECT_EQ(RowAt(menu, 7 + 2 * i), Blank());
  }
  EXPECT_EQ(RowAt(menu, 20), Row(Pad("", 23) + " ENTER NUMBER OF OPTION? "));
  EXPECT_EQ(RowAt(menu, 23), Row(Pad("", 25) + "(C) 2026 KVR HOSPITAL PHARMACY"));
  // 0, 7 and -1 are asked again in place, the old answer blanked, the menu not redrawn.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(RowAt(r.screens[i], 20), RowAt(menu, 20)) << i;
    EXPECT_EQ(RowAt(r.screens[i], 6), RowAt(menu, 6)) << i;
    EXPECT_EQ(RowAt(r.screens[i], 24), Blank()) << i;
  }
  // An unreadable answer: the console's words on row 24 until an answer is taken.
  EXPECT_EQ(RowAt(r.screens[4], 20), RowAt(menu, 20));
  EXPECT_EQ(RowAt(r.screens[4], 24), Row("?Redo from start"));
  // 6 ends the program at once, nothing else shown.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.chainTo, "");
  EXPECT_EQ(RowAt(r.Last(), 20), Row(Pad("", 23) + " ENTER NUMBER OF OPTION? 6"));
  EXPECT_EQ(RowAt(r.Last(), 6), RowAt(menu, 6));
}

// Where each entry stands: consecutive rows in number order, the second column beside the first.
void ExpectedPlace(int number, int* row, int* col) {
  if (number <= 9) {
    *row = number + 3, *col = 20;
  } else if (number <= 29) {
    *row = number - 7, *col = 5;
  } else if (number <= 49) {
    *row = number - 27, *col = 40;
  } else if (number <= 60) {
    *row = number - 46, *col = 5;
  } else if (number <= 70) {
    *row = number - 57, *col = 40;
  } else if (number <= 80) {
    *row = number - 66, *col = 20;
  } else {
    *row = number - 77, *col = 20;
  }
}

TEST_F(RenaldoseSessionTest, EveryCatalogueScreen) {
  const auto catalogue = renal::Catalogue();
  ASSERT_EQ(catalogue.size(), 86u);
  const int firstOf[] = {0, 1, 10, 50, 71, 81, 87};
  for (int category = 1; category <= 5; ++category) {
    const auto r = Renal(std::to_string(category) + "\n\n6\n");
    const auto list = FindScreen(r, 23, "ENTER NUMBER OF DRUG OR RETURN FOR NONE");
    ASSERT_FALSE(list.empty()) << category;
    // The screen rebuilt from the entries alone, each at the place the layout gives it.
    std::vector<std::string> expected(25, Blank());
    expected[0] = kTitle;
    expected[22] = Row(Pad("", 15) + "ENTER NUMBER OF DRUG OR RETURN FOR NONE ");
    for (const auto& entry : catalogue) {
      if (entry.category != category) continue;
      EXPECT_GE(entry.number, firstOf[category]);
      EXPECT_LT(entry.number, firstOf[category + 1]);
      int row = 0, col = 0;
      ExpectedPlace(entry.number, &row, &col);
      EXPECT_EQ(entry.row, row) << entry.number;
      EXPECT_EQ(entry.column, col) << entry.number;
      EXPECT_EQ(entry.text.substr(0, std::to_string(entry.number).size() + 1),
                std::to_string(entry.number) + ".");
      std::string& line = expected[row - 1];
      line.replace(col - 1, entry.text.size(), entry.text);
    }
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(RowAt(list, row), expected[row - 1]) << "category " << category << " row " << row;
    }
  }
  for (int n = 1; n <= 86; ++n) EXPECT_EQ(catalogue[n - 1].number, n);

  // The spacing after the number differs by category, and the last three rows of the antimicrobial
  // list stand just above the drug prompt.
  const auto r = Renal("2\n\n6\n");
  const auto list = FindScreen(r, 23, "ENTER NUMBER OF DRUG");
  EXPECT_EQ(RowAt(list, 20), Row(Pad("    27. CEFTIZOXIME (CEFIZOX)", 40) + "47. TICARCILLIN (TICAR)"));
  EXPECT_EQ(RowAt(list, 21), Row(Pad("    28. CEFUROXIME (ZINACEF)", 40) + "48. TICAR/CLAV (TIMENTIN)"));
  EXPECT_EQ(RowAt(list, 22),
            Row(Pad("    29. CEPHALEXIN (KEFLEX)", 40) + "49. TRIMETHOPRIM/SULFA (BACTRIM/SEPTRA)"));
  EXPECT_EQ(catalogue[0].text, "1.  ACETAMINOPHEN (TYLENOL)");
  EXPECT_EQ(catalogue[59].text, "60. ETHACRYNIC ACID (EDECRIN)");
  EXPECT_EQ(catalogue[65].text, "66. SPIRONOLACTONE ALDACTONE)");
  EXPECT_EQ(catalogue[70].text, "71.  CHLORAL HYDRATE (NOCTEC)");
  EXPECT_EQ(catalogue[85].text, "86.  MISCELLANEOUS DRUG");
}

TEST_F(RenaldoseSessionTest, FractionalMenuAnswersRoundHalfToEven) {
  struct Case {
    const char* answer;
    const char* firstEntry;  // the entry at its first place, or empty for no list
  } cases[] = {{"1.4", "1.  ACETAMINOPHEN"}, {"2.5", "10. ACYCLOVIR"}, {"1.5", "10. ACYCLOVIR"},
               {"3.5", "71.  CHLORAL"},      {"5.7", ""}};
  for (const auto& c : cases) {
    const auto r = Renal(std::string(c.answer) + "\n\n6\n");
    const auto list = FindScreen(r, 23, "ENTER NUMBER OF DRUG OR RETURN FOR NONE");
    ASSERT_FALSE(list.empty()) << c.answer;
    EXPECT_EQ(RowAt(list, 1), kTitle);
    const std::string text = c.firstEntry;
    if (text.empty()) {
      for (int row = 2; row <= 22; ++row) EXPECT_EQ(RowAt(list, row), Blank()) << row;
    } else {
      const bool wide = text[0] == '1' && text[1] == '.';
      const bool late = text.rfind("71", 0) == 0;
      const int row = wide ? 4 : late ? 5 : 3, col = wide || late ? 20 : 5;
      EXPECT_EQ(TextAt(list, row, col, static_cast<int>(text.size())), text) << c.answer;
    }
    // An empty drug number goes back to the main menu.
    EXPECT_EQ(RowAt(r.Last(), 6), Row(Pad("", 17) + " 1.  ANTI-ARTHRITIC AND ANTI-GOUT AGENTS"));
  }
}

// The report from its first line to the end of its calculated data, for the DOE, JOHN consultation.
std::vector<std::string> ReportTop(const std::vector<std::string>& patientLines,
                                   const std::vector<std::string>& calculated,
                                   const std::string& hospital = "KVR HOSPITAL PHARMACY") {
  std::vector<std::string> lines = {"", "", "\x0e" + Pad("", 10) + "DRUG DOSING CONSULTATION", "",
                                    Pad("", 30) + hospital, "", "",
                                    "\x0e" + Pad("", 4) + "PATIENT DATA",
                                    Pad("    PATIENT: DOE, JOHN", 45) + "ADMITTING NUMBER: 12345",
                                    Pad("    ROOM NUMBER: 401", 45) + "DATE: " + dosing::TodayText()};
  lines.insert(lines.end(), patientLines.begin(), patientLines.end());
  lines.insert(lines.end(), {"", "", "\x0e" + Pad("", 4) + "CALCULATED DATA"});
  lines.insert(lines.end(), calculated.begin(), calculated.end());
  return lines;
}

std::vector<std::string> CalculatedLines(const std::string& lean, const std::string& surface,
                                         const std::string& jelliffe, const std::string& cockroft) {
  return {"    CALCULATED LEAN BODY WEIGHT= " + lean + " KG",
          "",
          "    CALCULATED BODY SURFACE AREA= " + surface + " M 2",
          "",
          "    CALCULATED CREATININE CLEARANCE FROM THE METHOD OF JELLIFFE:",
          Pad("", 10) + jelliffe + " ML/MIN/1.73 M 2",
          "",
          "    CALCULATED CREATININE CLEARANCE FROM THE METHOD OF COCKROFT AND GAULT:",
          Pad("", 10) + cockroft + " ML/MIN/1.73 M 2",
          ""};
}

// From the monograph on: the regimen block when one was typed, the signature, the references, the
// first cited without an author unless the site names one.
std::vector<std::string> ReportBottom(const std::string& regimen, const std::string& advice,
                                      const std::string& author = "") {
  std::vector<std::string> lines = TestMonograph();
  lines.insert(lines.end(), {"", "", "\x0e" + Pad("", 4) + "DOSAGE RECOMMENDATIONS"});
  if (!regimen.empty()) {
    lines.insert(lines.end(), {"", "    CURRENT DOSAGE REGIMEN: ", Pad("", 10) + regimen});
  }
  lines.insert(lines.end(),
               {"", "    DOSAGE RECOMMENDATION: ", Pad("", 10) + advice, "", "",
                "    CONSULTATION PROVIDED BY: SMITH ,RPH", "", "", "    REFERENCES:",
                Pad("", 10) + "1.  " + (author.empty() ? "" : author + "  ") + "Drug Therapy in Renal Disease. In:",
                Pad("", 10) + "    Scientific American Medicine.  1986 10(II); A 1-27.",
                Pad("", 10) + "2.  Manufacturer's product labeling.",
                Pad("", 10) + "3.  American Hospital Formulary Service, Drug Information 1987.",
                "\x0c"});
  return lines;
}

std::string Report(const std::vector<std::string>& top, const std::vector<std::string>& bottom) {
  std::vector<std::string> all = top;
  all.insert(all.end(), bottom.begin(), bottom.end());
  return Lines(all);
}

TEST_F(RenaldoseSessionTest, WorkedPatientsOnScreenAndOnPaper) {
  struct Case {
    std::string patient;  // the answers from sex to the pause key
    std::string lean, surface, jelliffe, cockroft;
  } cases[] = {
      {kMan, " 70.0", " 1.87", " 77.09", " 72.04"},
      {"m\n154\n70\n60\ny\nn\n3.0\ny\nx", " 70.0", " 1.87", " 24.00", " 24.01"},
      {kRisingMan, " 70.0", " 1.87", " 34.04", " 36.02"},
      {"f\n110\n64\n45\nn\nn\n0.8\ny\nx", " 50.0", " 1.51", " 86.51", " 83.01"},
      {"F\n330\n62\n50\nN\nN\n1.2\ny\nx", " 50.1", " 2.63", " 44.21", " 42.32"},
      {"M\n66\n50\n10\nN\nN\n0.5\ny\nx", " 30.0", " 1.05", "100.00", "100.00"},
  };
  for (const auto& c : cases) {
    const auto r = Renal("2\n12\n" + c.patient + kTexts + kPrint + "4\n6\n");
    const auto data = FindScreen(r, 14, "Press any key to continue.....");
    ASSERT_FALSE(data.empty()) << c.patient;
    EXPECT_EQ(RowAt(data, 1), kTitle);
    EXPECT_EQ(RowAt(data, 4), Row("    LEAN BODY WEIGHT= " + c.lean + " KG"));
    EXPECT_EQ(RowAt(data, 6), Row("    BODY SURFACE AREA= " + c.surface + " M2"));
    EXPECT_EQ(RowAt(data, 8), Row("    CREATININE CLEARANCE FROM THE METHOD OF JELLIFFE, ET AL"));
    EXPECT_EQ(RowAt(data, 9), Row(Pad("", 10) + c.jelliffe + " ML/MIN/1.73 M2"));
    EXPECT_EQ(RowAt(data, 11), Row("    CREATININE CLEARANCE FROM THE METHOD OF COCKROFT AND GAULT"));
    EXPECT_EQ(RowAt(data, 12), Row(Pad("", 10) + c.cockroft + " ML/MIN/1.73 M2"));
    EXPECT_EQ(RowAt(data, 13), Blank());
    EXPECT_EQ(RowAt(data, 14), Row(Pad("", 27) + "Press any key to continue....."));
    for (int row : {2, 3, 5, 7, 10, 15, 24}) EXPECT_EQ(RowAt(data, row), Blank()) << row;

    // Under the monograph: both clearances, the second's picture from column 50.
    const auto monograph = FindScreen(r, 19, "JELLIFFE CLEARANCE");
    ASSERT_FALSE(monograph.empty());
    EXPECT_EQ(RowAt(monograph, 19), Row(Pad("    JELLIFFE CLEARANCE", 40) + "COCKROFT AND GAULT CLEARANCE"));
    EXPECT_EQ(RowAt(monograph, 20), Row(Pad(Pad("", 10) + c.jelliffe, 50) + c.cockroft));

    const auto calculated = CalculatedLines(c.lean, c.surface.substr(1), c.jelliffe,
                                            c.cockroft);
    EXPECT_NE(r.printed.find(Lines(calculated)), std::string::npos) << r.printed;
    EXPECT_EQ(r.status, 0);
  }
}

// A creatinine rising from 1.0 to 6.0 in a day takes Jelliffe's estimate below zero: the clearance
// is shown and printed as 0.00, the calculated-data screen says why on row 24, and the consultation
// goes on with Cockroft and Gault as computed.
TEST_F(RenaldoseSessionTest, ASteepRiseShowsAndPrintsAJelliffeClearanceOfZero) {
  const auto r = Renal("2\n12\nm\n154\n70\n60\nn\ny\n6.0\n1.0\n1\ny\nx" + kTexts + kPrint +
                       "4\n6\n");
  EXPECT_EQ(PatientPasses(r), 1u);
  const auto data = FindScreen(r, 14, "Press any key to continue.....");
  ASSERT_FALSE(data.empty());
  EXPECT_EQ(RowAt(data, 9), Row(Pad("", 10) + "  0.00 ML/MIN/1.73 M2"));
  EXPECT_EQ(RowAt(data, 12), Row(Pad("", 10) + " 12.01 ML/MIN/1.73 M2"));
  EXPECT_EQ(RowAt(data, 24), Row("THE RISE IN SERUM CREATININE GIVES NO JELLIFFE CLEARANCE: SHOWN AS 0"));
  const auto monograph = FindScreen(r, 19, "JELLIFFE CLEARANCE");
  ASSERT_FALSE(monograph.empty());
  EXPECT_EQ(RowAt(monograph, 20), Row(Pad(Pad("", 10) + "  0.00", 50) + " 12.01"));
  for (const auto& screen : r.screens) {
    if (&screen == &r.screens.front()) continue;
    if (RowAt(screen, 14).find("Press any key") != std::string::npos) continue;
    EXPECT_EQ(RowAt(screen, 24).find("JELLIFFE"), std::string::npos) << RowAt(screen, 24);
  }
  EXPECT_NE(r.printed.find(Lines(CalculatedLines(" 70.0", "1.87", "  0.00", " 12.01"))),
            std::string::npos)
      << r.printed;
}

TEST_F(RenaldoseSessionTest, RisingCreatinineReportByteForByteAndItsReprint) {
  const auto r = Renal("2\n12\n" + kRisingMan + kTexts + "1\n" + kIdentity + "xy\nxn\n4\n6\n");
  const std::string report = Report(
      ReportTop({Pad("    AGE:  60  YEARS", 45) + "WEIGHT:  154  POUNDS",
                 Pad("    HEIGHT:  70  INCHES", 45) + "SERUM CREATININE #1:  1.0 MG/DL",
                 Pad("", 45) + "SERUM CREATININE #2:  2.0 MG/DL"},
                CalculatedLines(" 70.0", "1.87", " 34.04", " 36.02")),
      ReportBottom("500 MG Q8H", "REDUCE TO 250 MG Q12H"));
  // The reprint sends the whole report again, the monograph command run a second time.
  EXPECT_EQ(r.printed, report + report);

  const auto identity = FindScreen(r, 16, "IS ABOVE CORRECT (Y OR N)?");
  ASSERT_FALSE(identity.empty());
  EXPECT_EQ(RowAt(identity, 1), kTitle);
  EXPECT_EQ(RowAt(identity, 4), Row("    ENTER PATIENT LAST NAME= DOE"));
  EXPECT_EQ(RowAt(identity, 6), Row("    ENTER PATIENT FIRST NAME= JOHN"));
  EXPECT_EQ(RowAt(identity, 8), Row("    ENTER ADMITTING NUMBER= 12345"));
  EXPECT_EQ(RowAt(identity, 10), Row("    ENTER ROOM NUMBER= 401"));
  EXPECT_EQ(RowAt(identity, 12), Row("    ENTER PHARMACISTS' NAME= SMITH"));
  EXPECT_EQ(RowAt(identity, 16), Row("    IS ABOVE CORRECT (Y OR N)? "));

  const auto ready = ScreensWith(r, 10, "MAKE SURE PRINTER IS READY AND ON LINE");
  ASSERT_EQ(ready.size(), 2u);
  for (const auto& s : ready) {
    EXPECT_EQ(RowAt(s, 1), kTitle);
    EXPECT_EQ(RowAt(s, 10), Row(Pad("", 22) + "MAKE SURE PRINTER IS READY AND ON LINE"));
    EXPECT_EQ(RowAt(s, 12), Row(Pad("", 27) + "Press any key to continue....."));
  }
  const auto reprint = ScreensWith(r, 10, "DO YOU WANT TO REPRINT (Y OR N)? ");
  ASSERT_EQ(reprint.size(), 2u);
  EXPECT_EQ(RowAt(reprint[0], 10), Row(Pad("", 22) + "DO YOU WANT TO REPRINT (Y OR N)? "));
  EXPECT_EQ(RowAt(reprint[0], 24).rfind("REPORT WRITTEN TO ", 0), 0u) << RowAt(reprint[0], 24);
}

TEST_F(RenaldoseSessionTest, EmptyRegimenLeavesItsLinesOut) {
  const auto r = Renal("2\n12\n" + kMan + "\nNO CHANGE\n\n" + kPrint + "4\n6\n");
  EXPECT_EQ(r.printed,
            Report(ReportTop({Pad("    AGE:  60  YEARS", 45) + "WEIGHT:  154  POUNDS",
                              Pad("    HEIGHT:  70  INCHES", 45) + "SERUM CREATININE:  1.0 MG/DL"},
                             CalculatedLines(" 70.0", "1.87", " 77.09", " 72.04")),
                   ReportBottom("", "NO CHANGE")));
}

// The site file names the hospital, the reference's author and a monograph folder of its own: the
// main menu's notice, the report's title line and reference 1 say so, and the monograph comes from
// that folder.
TEST_F(RenaldoseSessionTest, TheSiteFileNamesTheHospitalTheAuthorAndTheMonographs) {
  const fs::path own = suite_ / "site-monographs";
  fs::create_directory(own);
  fs::rename(suite_ / "monographs" / "12.txt", own / "12.txt");
  std::ofstream(suite_ / "site.conf") << "# the ward's settings\nhospital = ST MARY'S PHARMACY\n"
                                         "reference-author = Smith, J.\nmonographs = "
                                      << own.string() << "\n";
  const auto r = Renal("2\n12\n" + kMan + "\nNO CHANGE\n\n" + kPrint + "4\n6\n");
  EXPECT_EQ(RowAt(r.screens[0], 23), Row(Pad("", 25) + "(C) 2026 ST MARY'S PHARMACY"));
  EXPECT_EQ(r.printed,
            Report(ReportTop({Pad("    AGE:  60  YEARS", 45) + "WEIGHT:  154  POUNDS",
                              Pad("    HEIGHT:  70  INCHES", 45) + "SERUM CREATININE:  1.0 MG/DL"},
                             CalculatedLines(" 70.0", "1.87", " 77.09", " 72.04"), "ST MARY'S PHARMACY"),
                   ReportBottom("", "NO CHANGE", "Smith, J.")));
}

TEST_F(RenaldoseSessionTest, MonographScreenAndItsCheckQuestion) {
  const auto r = Renal("2\n12\n" + kMan + "FIRST\nTEXT\nn\n250 MG Q12H\nKEEP\ny\n4\n6\n");
  const auto monograph = TestMonograph();
  ASSERT_EQ(monograph.size(), 20u);
  ASSERT_EQ(monograph[2].size(), 80u);
  // The screen of the first pass as the regimen is asked: no title, the monograph's first 18 lines
  // (the full-width line on one row), the clearances from row 19.
  const auto first = FindScreen(r, 21, "ENTER CURRENT DOSAGE REGIMEN OR PRESS ENTER FOR NONE");
  ASSERT_FALSE(first.empty());
  for (int row = 1; row <= 18; ++row) EXPECT_EQ(RowAt(first, row), Row(monograph[row - 1])) << row;
  EXPECT_EQ(RowAt(first, 21), Row("    ENTER CURRENT DOSAGE REGIMEN OR PRESS ENTER FOR NONE "));
  for (int row = 22; row <= 25; ++row) EXPECT_EQ(RowAt(first, row), Blank()) << row;

  // The texts follow down the screen and scroll it up at the bottom.
  const auto check = ScreensWith(r, 25, "IS ABOVE CORRECT (Y OR N) ? ");
  ASSERT_EQ(check.size(), 2u);
  EXPECT_EQ(RowAt(check[0], 17), Row(Pad("    JELLIFFE CLEARANCE", 40) + "COCKROFT AND GAULT CLEARANCE"));
  EXPECT_EQ(RowAt(check[0], 20), Row(Pad("", 11) + "FIRST"));
  EXPECT_EQ(RowAt(check[0], 22), Row("    ENTER DOSAGE RECOMMENDATIONS"));
  EXPECT_EQ(RowAt(check[0], 23), Row(Pad("", 11) + "TEXT"));
  EXPECT_EQ(RowAt(check[0], 24), Blank());
  // "n" clears the screen, runs the command again and asks both texts again.
  EXPECT_EQ(RowAt(check[1], 1), Row(monograph[2]));
  EXPECT_EQ(RowAt(check[1], 20), Row(Pad("", 11) + "250 MG Q12H"));
  EXPECT_EQ(RowAt(check[1], 23), Row(Pad("", 11) + "KEEP"));
  EXPECT_EQ(ScreensWith(r, 1, monograph[0]).size(), 4u);  // two passes, two answers each
  // Then the option menu.
  const auto options = FindScreen(r, 18, "ENTER OPTION: ");
  ASSERT_FALSE(options.empty());
  EXPECT_EQ(RowAt(options, 1), kTitle);
  EXPECT_EQ(RowAt(options, 6), Row(Pad("", 20) + "1.  PRINT OUT RECOMMENDATIONS"));
  EXPECT_EQ(RowAt(options, 8), Row(Pad("", 20) + "2.  NEW DRUG FOR SAME PATIENT"));
  EXPECT_EQ(RowAt(options, 10), Row(Pad("", 20) + "3.  SAME DRUG FOR NEW PATIENT"));
  EXPECT_EQ(RowAt(options, 12), Row(Pad("", 20) + "4.  RETURN TO MENU"));
  EXPECT_EQ(RowAt(options, 18), Row(Pad("", 25) + "ENTER OPTION: "));
}

TEST_F(RenaldoseSessionTest, OptionAnswersRoundHalfToEvenAndOutOfRangeIsAskedAgain) {
  // 0.5 and 4.5 are asked again in place; 3.5 is option 4, which empties everything.
  const auto r = Renal("2\n12\n" + kMan + kTexts + "0.5\n4.5\n3.5\n6\n");
  const auto asked = ScreensWith(r, 18, "ENTER OPTION:");
  ASSERT_GE(asked.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(RowAt(asked[i], 18), Row(Pad("", 25) + "ENTER OPTION: "));
  EXPECT_EQ(RowAt(r.Last(), 6), Row(Pad("", 17) + " 1.  ANTI-ARTHRITIC AND ANTI-GOUT AGENTS"));
  EXPECT_EQ(r.status, 0);
  // 2.5 is option 2: a new drug for the same patient.
  const auto two = Renal("2\n12\n" + kMan + kTexts + "2.5\n3\n45\n");
  EXPECT_EQ(PatientPasses(two), 1u);
  EXPECT_EQ(RowAt(two.Last(), 1), Row("NO MONOGRAPH IS ON FILE FOR DRUG 45, SULFISOXAZOLE"));
}

TEST_F(RenaldoseSessionTest, NewDrugForTheSamePatientAsksNoPatientQuestions) {
  // Option 2, an empty drug number, then drug 45 of another category: straight to its monograph
  // with the same clearances; the report reuses the identity typed for the first one.
  const auto r = Renal("2\n12\n" + kMan + kTexts + kPrint + "2\n1\n\n3\n45\nNONE\nHALVE\ny\n" +
                       "1\nxn\n4\n6\n");
  EXPECT_EQ(PatientPasses(r), 1u);
  EXPECT_EQ(IdentityPasses(r), 1u);
  const auto second = FindScreen(r, 1, "NO MONOGRAPH IS ON FILE FOR DRUG 45, SULFISOXAZOLE");
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(RowAt(second, 20), Row(Pad(Pad("", 10) + " 77.09", 50) + " 72.04"));
  // The main menu shown by option 2 keeps its title.
  EXPECT_EQ(Count(r.printed, "\x0c"), 2u);
  EXPECT_EQ(Count(r.printed, "PATIENT: DOE, JOHN"), 2u);
  EXPECT_NE(r.printed.find("NO MONOGRAPH IS ON FILE FOR DRUG 45, SULFISOXAZOLE\r\n\r\n\r\n\x0e"),
            std::string::npos);
  EXPECT_NE(r.printed.find(Pad("", 10) + "HALVE\r\n"), std::string::npos);
}

TEST_F(RenaldoseSessionTest, SameDrugForANewPatientAsksThePatientAndTheIdentityAgain) {
  const auto r = Renal("2\n12\n" + kMan + kTexts + kPrint + "3\n" +
                       "f\n110\n64\n45\nn\nn\n0.8\ny\nx" + kTexts + "1\nROE\nJANE\n9\n7\nJONES\ny\nxn\n" +
                       "4\n6\n");
  EXPECT_EQ(PatientPasses(r), 2u);
  EXPECT_EQ(IdentityPasses(r), 2u);
  // The same drug's monograph for the new patient's clearances.
  const auto second = ScreensWith(r, 20, " 86.51");
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(RowAt(second[0], 1), Row(TestMonograph()[0]));
  EXPECT_NE(r.printed.find("PATIENT: ROE, JANE"), std::string::npos);
  EXPECT_NE(r.printed.find("CONSULTATION PROVIDED BY: JONES ,RPH"), std::string::npos);
}

TEST_F(RenaldoseSessionTest, ReturnToMenuClearsEverything) {
  const auto r = Renal("2\n12\n" + kMan + kTexts + kPrint + "4\n" + "2\n12\n" +
                       "f\n110\n64\n45\nn\nn\n0.8\ny\nx" + kTexts + "1\nROE\nJANE\n9\n7\nJONES\ny\nxn\n" +
                       "4\n6\n");
  EXPECT_EQ(PatientPasses(r), 2u);
  EXPECT_EQ(IdentityPasses(r), 2u);
  EXPECT_NE(r.printed.find("PATIENT: ROE, JANE"), std::string::npos);
  EXPECT_EQ(r.status, 0);
}

// The command files name a drug that has no monograph by its catalogue name: each of the 86, as the
// catalogue screens list it, and the drug number as typed (leading zeros) finds the same name.
TEST_F(RenaldoseSessionTest, ADrugWithoutAMonographIsNamedFromTheCatalogue) {
  for (const renal::DrugEntry& drug : renal::Catalogue()) {
    if (drug.number == 12) continue;  // the one on file here
    std::string name(drug.text.substr(drug.text.find(". ") + 1));
    name.erase(0, name.find_first_not_of(' '));
    const std::string said = "NO MONOGRAPH IS ON FILE FOR DRUG " + std::to_string(drug.number) +
                             ", " + name + "\n";
    for (const char* file : {"MONOVIEW.BAT", "MONOLIST.BAT"}) {
      const std::string number = (drug.number == 7 ? "007" : std::to_string(drug.number));
      EXPECT_EQ(dosing::testing::CommandOutput((suite_ / file).string() + " " + number), said) << file;
    }
  }
}

// One drug, however its number is typed: the printed monograph and the record of the report name
// the same catalogue drug for "012" with blanks around it as for "12", and a text that is no drug
// number is named as typed by both.
TEST_F(RenaldoseSessionTest, TheDrugNumberIsReadOnceForThePaperAndTheRecord) {
  const fs::path tool = fs::path(DOSING_SUITE_BUILD_DIR) / "dosing-records";
  if (!fs::exists(tool)) GTEST_SKIP() << "this build has no record store";
  fs::copy_file(tool, suite_ / "dosing-records");
  const fs::path store = suite_ / "records.db";
  const SavedSetting savedRecords{"DOSING_RECORDS"};
  setenv("DOSING_RECORDS", ("sqlite:" + store.string()).c_str(), 1);
  const struct {
    std::string typed;
    std::string printed;   // the monograph's line on paper
    std::string recorded;  // the drug the record names
  } cases[] = {
      {" 012 ", "NO MONOGRAPH IS ON FILE FOR DRUG 12, AMOXICILLIN", "12. AMOXICILLIN"},
      {"0045", "NO MONOGRAPH IS ON FILE FOR DRUG 45, SULFISOXAZOLE", "45. SULFISOXAZOLE"},
      {"87", "NO MONOGRAPH EXISTS FOR THIS ENTRY: DRUG NUMBERS ARE 1 TO 86", "DRUG 87"},
  };
  // Drug 12's monograph is on file for the other tests; here it is not.
  fs::remove(suite_ / "monographs" / "12.txt");
  for (const auto& one : cases) {
    SCOPED_TRACE(one.typed);
    // A store is made where an empty file stands, never without one.
    fs::remove(store);
    std::ofstream{store};
    const auto r = Renal("2\n" + one.typed + "\n" + kMan + kTexts + kPrint + "4\n6\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.printed.find("\r\n\r\n" + one.printed + "\r\n"), std::string::npos);
    const std::string listed = dosing::testing::CommandOutput(
        "DOSING_RECORDS=sqlite:" + store.string() + " " + (suite_ / "dosing-records").string() +
        " list");
    EXPECT_NE(listed.find("renaldose  12345  DOE, JOHN  SMITH  " + one.recorded + "\n"),
              std::string::npos)
        << listed;
  }
}

TEST_F(RenaldoseSessionTest, DrugNumberReachesTheCommandFilesWholeAndRunsNothingElse) {
  // Whatever is typed for the drug number: each command file gets it (without the blanks around
  // it) as its one argument, and nothing else is run. A canary proves it: every hostile text
  // would make it, in the working folder or the suite folder, if a shell ever read it.
  // The answer stands on row 23 from column 55, so the canary is named from where a shell would
  // run: the working folder, or the suite folder for one that went there first.
  const fs::path canary = suite_ / "canary";
  const std::string c = "canary";
  const std::string typed[] = {
      "12; touch canary",    "12;touch " + c,        "12 && touch " + c,   "12 || touch " + c,
      "12 & touch " + c,     "12 | tee " + c,        "$(touch " + c + ")", "`touch " + c + "`",
      "${IFS}touch${IFS}" + c, "12 > " + c,          "12 >> " + c,         "12 < /etc/passwd",
      "'12'; touch " + c,    "\"12\"; touch " + c,   "12' ; touch " + c + " '",
      "../../etc/passwd",    "/bin/sh",              "-c touch " + c,      "*",
      "~root",               "$HOME",                " 12; touch " + c + " ",
      // The longest answer its row takes (26 characters), with a command in the middle.
      "1; touch " + c + "; 222222222",
  };
  // Recording command files write what they received: the count of arguments, then the first.
  const fs::path recorder = suite_ / "recorder";
  fs::create_directory(recorder);
  for (const char* file : {"MONOVIEW.BAT", "MONOLIST.BAT"}) {
    WriteScript(recorder / file, std::string("{ printf '%s\\n' \"$#\"; printf '%s' \"$1\"; } > \"$(dirname "
                                             "\"$0\")/") + file + ".args\"\n");
  }
  for (const auto& text : typed) {
    SCOPED_TRACE(text);
    std::string trimmed = text.substr(text.find_first_not_of(" \t"));
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    setenv("DOSING_SUITE_DIR", recorder.c_str(), 1);
    auto r = Renal("2\n" + text + "\n" + kMan + kTexts + kPrint);
    EXPECT_EQ(r.status, 2);
    for (const char* file : {"MONOVIEW.BAT", "MONOLIST.BAT"}) {
      EXPECT_EQ(ReadAll(recorder / (std::string(file) + ".args")), "1\n" + trimmed) << file;
      fs::remove(recorder / (std::string(file) + ".args"));
    }
    EXPECT_FALSE(fs::exists(canary));
    EXPECT_FALSE(fs::exists("canary"));

    // The shipped command files refuse it in one line, and nothing else happens.
    setenv("DOSING_SUITE_DIR", suite_.c_str(), 1);
    r = Renal("2\n" + text + "\n" + kMan + kTexts + kPrint);
    const auto shown = FindScreen(r, 21, "ENTER CURRENT DOSAGE REGIMEN");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(RowAt(shown, 1), Row("NO MONOGRAPH EXISTS FOR THIS ENTRY: DRUG NUMBERS ARE 1 TO 86"));
    for (int row = 2; row <= 18; ++row) EXPECT_EQ(RowAt(shown, row), Blank()) << row;
    EXPECT_NE(r.printed.find("\r\n\r\nNO MONOGRAPH EXISTS FOR THIS ENTRY: DRUG NUMBERS ARE 1 TO 86\r\n"
                             "\r\n\r\n\x0e"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(canary));
    EXPECT_FALSE(fs::exists("canary"));
  }

  // No drug number: back to the main menu, and no command file runs at all.
  setenv("DOSING_SUITE_DIR", recorder.c_str(), 1);
  const auto r = Renal("2\n\n");
  EXPECT_NE(FindScreen(r, 1, "").size(), 0u);
  for (const char* file : {"MONOVIEW.BAT", "MONOLIST.BAT"}) {
    EXPECT_FALSE(fs::exists(recorder / (std::string(file) + ".args"))) << file;
  }
}

TEST_F(RenaldoseSessionTest, ValuesThatMakeTheClearancesUndefinedAreRefused) {
  struct Case {
    std::string keys;    // the answers up to the refusal
    int row;             // where the question stands
    std::string prompt;  // its prompt
    std::string message;
  } cases[] = {
      {"m\n154\n70\n60\nn\nn\n0\n", 12, "MOST RECENT SERUM CREATININE ",
       "SERUM CREATININE MUST BE GREATER THAN ZERO"},
      {"m\n154\n70\n60\nn\nn\n-1\n", 12, "MOST RECENT SERUM CREATININE ",
       "SERUM CREATININE MUST BE GREATER THAN ZERO"},
      {"m\n154\n70\n60\nn\ny\n2\n1\n0\n", 14, "NUMBER OF DAYS BETWEEN CREATININE LEVELS ",
       "NUMBER OF DAYS BETWEEN CREATININE LEVELS MUST NOT BE ZERO"},
      {"m\n154\n70\n60\nn\ny\n2\n1\n-2\n", 14, "NUMBER OF DAYS BETWEEN CREATININE LEVELS ",
       "NUMBER OF DAYS BETWEEN CREATININE LEVELS MUST NOT BE NEGATIVE"},
      {"m\n154\n70\n60\nn\ny\n2\n-1\n", 13, "EARLIER SERUM CREATININE ",
       "EARLIER SERUM CREATININE MUST NOT BE NEGATIVE"},
      {"m\n-154\n", 6, "WEIGHT IN POUNDS ", "WEIGHT MUST NOT BE NEGATIVE"},
      {"m\n154\n-70\n", 7, "HEIGHT IN INCHES ", "HEIGHT MUST NOT BE NEGATIVE"},
      {"m\n154\n70\n-60\n", 8, "AGE IN YEARS ", "AGE MUST NOT BE NEGATIVE"},
      {"m\n154,5\n", 6, "WEIGHT IN POUNDS ", "?Redo from start"},
      {"m\n1e40\n", 6, "WEIGHT IN POUNDS ", "?Overflow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    const auto r = Renal("2\n12\n" + c.keys);
    // Asked again at its own place, the old answer blanked, the reason on row 24.
    const auto& again = r.Last();
    EXPECT_EQ(RowAt(again, c.row), Row(Pad("", 10) + c.prompt));
    EXPECT_EQ(RowAt(again, c.row + 1), Blank());
    EXPECT_EQ(RowAt(again, 24), Row(c.message));
  }
  // Once an answer is taken the reason goes, and the confirmation shows only what is used.
  const auto r = Renal("2\n12\nmale\nM\n154,5\n154\n70\n60\nyes\nn\nn\n0\n1.0\n");
  const auto& confirm = r.Last();
  EXPECT_EQ(RowAt(confirm, 5), Row("         SEX (M OR F) M"));
  EXPECT_EQ(RowAt(confirm, 6), Row("         WEIGHT IN POUNDS 154"));
  EXPECT_EQ(RowAt(confirm, 10), Row("         DOES PATIENT HAVE CHRONIC RENAL FAILURE (Y OR N)? n"));
  EXPECT_EQ(RowAt(confirm, 12), Row("         MOST RECENT SERUM CREATININE 1.0"));
  EXPECT_EQ(RowAt(confirm, 19), Row("    IS ABOVE CORRECT (Y OR N)? "));
  EXPECT_EQ(RowAt(confirm, 24), Blank());
}

TEST_F(RenaldoseSessionTest, ParametersWithNoSurfaceAreaAreAskedAgainAtTheConfirmation) {
  const auto r = Renal("2\n12\nm\n0\n70\n60\nn\nn\n1\ny\n");
  // The whole screen is asked again, as after "N", with the reason on row 24.
  const auto& again = r.Last();
  EXPECT_EQ(RowAt(again, 1), kTitle);
  EXPECT_EQ(RowAt(again, 3), Row("    ENTER THE FOLLOWING PATIENT PARAMETERS"));
  EXPECT_EQ(RowAt(again, 5), Row("         SEX (M OR F) "));
  EXPECT_EQ(RowAt(again, 6), Blank());
  EXPECT_EQ(RowAt(again, 24), Row(clinical::kNoSurfaceArea));
  // Age 150: no clearance at all.
  const auto old = Renal("2\n12\nm\n154\n70\n150\nn\nn\n1\ny\n");
  EXPECT_EQ(RowAt(old.Last(), 24), Row("AGE GIVES A CREATININE CLEARANCE AT OR BELOW ZERO"));
  // "N" asks everything again from a cleared screen, without a reason.
  const auto no = Renal("2\n12\nm\n154\n70\n60\nn\nn\n1\nN\n");
  EXPECT_EQ(RowAt(no.Last(), 6), Blank());
  EXPECT_EQ(RowAt(no.Last(), 24), Blank());
}

// The reason for a refused confirmation stands while the screen is answered again, and is gone
// by the next confirmation: that confirmation shows only the answers that will be used.
TEST_F(RenaldoseSessionTest, ARefusedConfirmationsReasonGoesBeforeTheNextConfirmation) {
  const std::string refused = "1\n1\nM\n150\n70\n145\nN\nN\n1\nY\n";
  const auto r = Renal(refused + "F\n120\n64\n40\nN\nN\n1\n");
  const std::string reason = "AGE GIVES A CREATININE CLEARANCE AT OR BELOW ZERO";
  std::vector<Snapshot> sexAsked;
  for (const auto& screen : r.screens) {
    if (RowAt(screen, 5) == Row("         SEX (M OR F) ")) sexAsked.push_back(screen);
  }
  ASSERT_EQ(sexAsked.size(), 2u);
  EXPECT_EQ(RowAt(sexAsked[1], 24), Row(reason));
  const auto& confirm = r.Last();
  EXPECT_EQ(RowAt(confirm, 8), Row("         AGE IN YEARS 40"));
  EXPECT_EQ(RowAt(confirm, 19), Row("    IS ABOVE CORRECT (Y OR N)? "));
  EXPECT_EQ(RowAt(confirm, 24), Blank());
  // Refused once more, the reason is back for the next pass.
  const auto twice = Renal(refused + refused.substr(4));
  EXPECT_EQ(RowAt(twice.Last(), 5), Row("         SEX (M OR F) "));
  EXPECT_EQ(RowAt(twice.Last(), 24), Row(reason));
}

TEST_F(RenaldoseSessionTest, MissingCommandFilesAreSaidAndTheConsultationGoesOn) {
  fs::remove(suite_ / "MONOVIEW.BAT");
  fs::remove(suite_ / "MONOLIST.BAT");
  const auto r = Renal("2\n12\n" + kMan + kTexts + kPrint + "4\n6\n");
  const auto regimen = FindScreen(r, 21, "ENTER CURRENT DOSAGE REGIMEN");
  ASSERT_FALSE(regimen.empty());
  EXPECT_EQ(RowAt(regimen, 24), Row("MONOVIEW.BAT COULD NOT BE STARTED"));
  // Gone once the regimen is typed, before the recommendation is asked on that row.
  const auto advice = FindScreen(r, 24, "ENTER DOSAGE RECOMMENDATIONS");
  ASSERT_FALSE(advice.empty());
  EXPECT_EQ(RowAt(advice, 24), Row("    ENTER DOSAGE RECOMMENDATIONS"));
  // The report carries one line in the monograph's place, and the reprint question says why.
  EXPECT_NE(r.printed.find("\r\n\r\n    THE MONOGRAPH COULD NOT BE PRINTED: MONOLIST.BAT COULD NOT BE "
                           "STARTED\r\n\r\n\r\n\x0e   DOSAGE RECOMMENDATIONS"),
            std::string::npos)
      << r.printed;
  // The report was written all the same: the reprint question's row 24 says that too.
  const auto reprint = FindScreen(r, 10, "DO YOU WANT TO REPRINT");
  ASSERT_FALSE(reprint.empty());
  const std::string said = RowAt(reprint, 24);
  EXPECT_EQ(said.rfind("MONOLIST.BAT COULD NOT BE STARTED; REPORT WRITTEN TO ", 0), 0u) << said;
  EXPECT_NE(said.find("/printer "), std::string::npos) << said;  // the session's printer file
  EXPECT_EQ(r.status, 0);
}

// The programs give a command file 30 seconds; here a shorter limit, which the lines name.
TEST_F(RenaldoseSessionTest, CommandFilesThatDoNotEndAreStoppedAtTheTimeLimit) {
  WriteScript(suite_ / "MONOVIEW.BAT", "echo PARTIAL VIEW\nexec sleep 300\n");
  WriteScript(suite_ / "MONOLIST.BAT", "printf 'PARTIAL'\nexec sleep 300\n");
  const auto limit = std::chrono::milliseconds(400);
  const auto start = std::chrono::steady_clock::now();
  const auto r = RunSession(renal::Run, "2\n12\n" + kMan + kTexts + kPrint + "4\n6\n", "", limit);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, 2 * limit);
  EXPECT_LT(took, std::chrono::seconds(10));
  const auto regimen = FindScreen(r, 21, "ENTER CURRENT DOSAGE REGIMEN");
  ASSERT_FALSE(regimen.empty());
  EXPECT_EQ(RowAt(regimen, 1), Row("PARTIAL VIEW"));
  EXPECT_EQ(RowAt(regimen, 24), Row("MONOVIEW.BAT DID NOT END IN 1 SECONDS AND WAS STOPPED"));
  EXPECT_NE(
      r.printed.find("\r\n\r\nPARTIAL\r\n    THE MONOGRAPH COULD NOT BE PRINTED: MONOLIST.BAT DID "
                     "NOT END IN 1 SECONDS AND WAS STOPPED\r\n\r\n\r\n\x0e"),
      std::string::npos)
      << r.printed;
  const std::string said = RowAt(FindScreen(r, 10, "DO YOU WANT TO REPRINT"), 24);
  EXPECT_EQ(said.rfind("MONOLIST.BAT DID NOT END IN 1 SECONDS", 0), 0u) << said;
  EXPECT_NE(said.find("; REPORT WRITTEN TO "), std::string::npos) << said;
  EXPECT_NE(said.find("/printer "), std::string::npos) << said;  // the session's printer file
  EXPECT_EQ(r.status, 0);
}

// A monograph has a known size; a command file that writes far more (a monograph that is a device,
// a command file gone wrong) is cut: what was kept is shown and printed, the rest is read and
// dropped, and row 24 says the monograph was cut. The consultation goes on to its report.
TEST_F(RenaldoseSessionTest, AMonographFarLongerThanAnyIsCutAndSaidSo) {
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* view;  // row 24 under the monograph on the screen
    const char* list;  // row 24 after the report, before where it went
  };
  const Case cases[] = {
      {"a monograph that is /dev/urandom",
       [this] {
         fs::remove(suite_ / "monographs" / "12.txt");
         fs::create_symlink("/dev/urandom", suite_ / "monographs" / "12.txt");
       },
       // The screen's command file shows 18 lines and ends; the printer's reads without end.
       "", "MONOLIST.BAT: MONOGRAPH CUT AT 64 KB, STOPPED"},
      {"a command file that writes 200 KB and ends",
       [this] {
         for (const char* file : {"MONOVIEW.BAT", "MONOLIST.BAT"}) {
           WriteScript(suite_ / file, "i=0; while [ $i -lt 2000 ]; do printf '%099d\\n' $i; i=$((i+1)); done\n");
         }
       },
       "MONOVIEW.BAT: MONOGRAPH CUT AT 64 KB", "MONOLIST.BAT: MONOGRAPH CUT AT 64 KB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    const auto r = RunSession(renal::Run, "2\n12\n" + kMan + kTexts + kPrint + "4\n6\n", "",
                              std::chrono::milliseconds(400));
    EXPECT_EQ(r.status, 0);
    const auto regimen = FindScreen(r, 21, "ENTER CURRENT DOSAGE REGIMEN");
    ASSERT_FALSE(regimen.empty());
    EXPECT_EQ(RowAt(regimen, 24), Row(c.view));
    const std::string said = RowAt(FindScreen(r, 10, "DO YOU WANT TO REPRINT"), 24);
    EXPECT_EQ(said.rfind(std::string(c.list) + "; REPORT WRITTEN TO ", 0), 0u) << said;
    // The report holds what was kept of the monograph, and no more.
    EXPECT_GT(r.printed.size(), dosing::kCommandOutputLimit);
    EXPECT_LT(r.printed.size(), 2 * dosing::kCommandOutputLimit + 8192);
    EXPECT_NE(r.printed.find("DOSAGE RECOMMENDATIONS"), std::string::npos);
  }
}

}  // namespace
