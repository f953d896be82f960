#include "renal/catalogue.h"

#include <array>

#include "core/terminal/console.h"

namespace renal {
namespace {

// number, category, text, row, column
constexpr std::array<DrugEntry, 86> kCatalogue{{
    {1, 1, "1.  ACETAMINOPHEN (TYLENOL)", 4, 20},
    {2, 1, "2.  ALLOPURINOL (ZYLOPRIM)", 5, 20},
    {3, 1, "3.  ASPIRIN", 6, 20},
    {4, 1, "4.  DIFLUNISAL (DOLOBID)", 7, 20},
    {5, 1, "5.  PENICILLAMINE (CUPRAMINE)", 8, 20},
    {6, 1, "6.  PHENYLBUTAZONE (BUTAZOLIDIN)", 9, 20},
    {7, 1, "7.  PROBENECID (BENEMID)", 10, 20},
    {8, 1, "8.  SULINDAC (CLINORIL)", 11, 20},
    {9, 1, "9.  SULFINPYRAZONE (ANTURANE)", 12, 20},
    {10, 2, "10. ACYCLOVIR", 3, 5},
    {11, 2, "11. AMANTADINE", 4, 5},
    {12, 2, "12. AMOXICILLIN", 5, 5},
    {13, 2, "13. AMPICILLIN", 6, 5},
    {14, 2, "14. AZLOCILLIN (AZLIN)", 7, 5},
    {15, 2, "15. AZTREONAM (AZACTAM)", 8, 5},
    {16, 2, "16. CARBENICILLIN (GEOPEN)", 9, 5},
    {17, 2, "17. CEFACLOR (CECLOR)", 10, 5},
    {18, 2, "18. CEFADROXIL (DURICEF)", 11, 5},
    {19, 2, "19. CEFAMANDOLE (MANDOL)", 12, 5},
    {20, 2, "20. CEFAZOLIN (ANCEF,KEFZOL)", 13, 5},
    {21, 2, "21. CEFONICID (MONOCID)", 14, 5},
    {22, 2, "22. CEFORANIDE (PRECEF)", 15, 5},
    {23, 2, "23. CEFOTAXIME (CLAFORAN)", 16, 5},
    {24, 2, "24. CEFOTETAN (CEFOTAN)", 17, 5},
    {25, 2, "25. CEFOXITIN (MEFOXIN)", 18, 5},
    {26, 2, "26. CEFTAZIDIME (FORTAZ)", 19, 5},
    {27, 2, "27. CEFTIZOXIME (CEFIZOX)", 20, 5},
    {28, 2, "28. CEFUROXIME (ZINACEF)", 21, 5},
    {29, 2, "29. CEPHALEXIN (KEFLEX)", 22, 5},
    {30, 2, "30. CEPHALOTHIN (KEFLIN)", 3, 40},
    {31, 2, "31. CEPHAPIRIN (CEFADYL)", 4, 40},
    {32, 2, "32. CEPHRADINE (VELOSEF, ANSPOR)", 5, 40},
    {33, 2, "33. DOXYCYCLINE (VIBRAMYCIN)", 6, 40},
    {34, 2, "34. ERYTHROMYCIN", 7, 40},
    {35, 2, "35. IMIPENEM (PRIMAXIN)", 8, 40},
    {36, 2, "36. METHENAMINE", 9, 40},
    {37, 2, "37. METHICILLIN", 10, 40},
    {38, 2, "38. METRONIDAZOLE (FLAGYL)", 11, 40},
    {39, 2, "39. MEZLOCILLIN (MEZLIN)", 12, 40},
    {40, 2, "40. NALIDIXIC ACID (NEGGRAM)", 13, 40},
    {41, 2, "41. NITROFURANTOIN (MACRODANTIN)", 14, 40},
    {42, 2, "42. PENICILLIN G", 15, 40},
    {43, 2, "43. PIPRACILLIN", 16, 40},
    {44, 2, "44. QUININE", 17, 40},
    {45, 2, "45. SULFISOXAZOLE", 18, 40},
    {46, 2, "46. TETRACYCLINE", 19, 40},
    {47, 2, "47. TICARCILLIN (TICAR)", 20, 40},
    {48, 2, "48. TICAR/CLAV (TIMENTIN)", 21, 40},
    {49, 2, "49. TRIMETHOPRIM/SULFA (BACTRIM/SEPTRA)", 22, 40},
    {50, 3, "50. ACEBUTOLOL (SECTRAL)", 4, 5},
    {51, 3, "51. ACETAZOLAMIDE (DIAMOX)", 5, 5},
    {52, 3, "52. AMILORIDE (MIDAMOR, MODURETIC)", 6, 5},
    {53, 3, "53. ATENOLOL (TENORMIN)", 7, 5},
    {54, 3, "54. BRETYLIUM (BRETYLOL)", 8, 5},
    {55, 3, "55. CAPTOPRIL (CAPOTEN)", 9, 5},
    {56, 3, "56. CLOFIBRATE (ATROMID-S)", 10, 5},
    {57, 3, "57. CLONIDINE (CATAPRES)", 11, 5},
    {58, 3, "58. DISOPYRAMIDE (NORPACE)", 12, 5},
    {59, 3, "59. ENALAPRIL (VASOTEC)", 13, 5},
    {60, 3, "60. ETHACRYNIC ACID (EDECRIN)", 14, 5},
    {61, 3, "61. GEMFIBROZIL (LOPID)", 4, 40},
    {62, 3, "62. METHYLDOPA (ALDOMET)", 5, 40},
    {63, 3, "63. NALDOLOL (CORGARD)", 6, 40},
    {64, 3, "64. PROCAINAMIDE", 7, 40},
    {65, 3, "65. RESERPINE", 8, 40},
    {66, 3, "66. SPIRONOLACTONE ALDACTONE)", 9, 40},
    {67, 3, "67. THIAZIDES", 10, 40},
    {68, 3, "68. TOCAINIDE (TONOCARD)", 11, 40},
    {69, 3, "69. TRIAMTERENE (DYAZIDE, DYRENIUM)", 12, 40},
    {70, 3, "70. VERAPAMIL (CALAN, ISOPTIN)", 13, 40},
    {71, 4, "71.  CHLORAL HYDRATE (NOCTEC)", 5, 20},
    {72, 4, "72.  ETHCHLORVYNOL (PLACIDYL)", 6, 20},
    {73, 4, "73.  GLUTETHIMIDE (DORIDEN)", 7, 20},
    {74, 4, "74.  LITHIUM", 8, 20},
    {75, 4, "75.  LORAZEPAM (ATIVAN)", 9, 20},
    {76, 4, "76.  MEPROBAMATE (EQUANIL)", 10, 20},
    {77, 4, "77.  METHADONE", 11, 20},
    {78, 4, "78.  OXAZEPAM (SERAX)", 12, 20},
    {79, 4, "79.  PHENOBARBITAL", 13, 20},
    {80, 4, "80.  PROPOXYPHENE (DARVON)", 14, 20},
    {81, 5, "81.  ACETOHEXAMIDE (DYMELOR)", 4, 20},
    {82, 5, "82.  CIMETIDINE (TAGAMET)", 5, 20},
    {83, 5, "83.  CHLORPROPAMIDE (DIABINESE)", 6, 20},
    {84, 5, "84.  METOCLOPRAMIDE (REGLAN)", 7, 20},
    {85, 5, "85.  RANITIDINE (ZANTAC)", 8, 20},
    {86, 5, "86.  MISCELLANEOUS DRUG", 9, 20},
}};

constexpr int kRightColumn = 40;

}  // namespace

std::span<const DrugEntry> Catalogue() { return kCatalogue; }

void ShowDrugList(dosing::Session& s, int category) {
  for (const DrugEntry& left : kCatalogue) {
    if (left.category != category || left.column == kRightColumn) continue;
    dosing::Locate(s, left.row, left.column);
    dosing::PrintText(s, left.text);
    for (const DrugEntry& right : kCatalogue) {
      if (right.category == category && right.column == kRightColumn && right.row == left.row) {
        dosing::PrintTab(s, kRightColumn);
        dosing::PrintText(s, right.text);
      }
    }
    dosing::PrintNewLine(s);
  }
}

}  // namespace renal
