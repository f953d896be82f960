#include "auc/kinetics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace auc {
namespace {

// A value as the screen shows it, and the figure the pharmacist checks it against.
struct Shown {
  // Printed when the row fails, since the two values alone would not say which figure is wrong.
  const char* what;
  std::string value;
  const char* expected;
};

void ExpectShown(const std::vector<Shown>& shown) {
  // One side is a std::string, so the comparison is of the text and not of pointers.
  for (const auto& s : shown) EXPECT_EQ(s.value, s.expected) << s.what;
}

BodyValues Measured(Sex sex, double pounds, double inches, double age, double creatinine) {
  const auto body = MeasurePatient({sex, pounds, inches, age, creatinine});
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used in
  // a function that returns one.
  EXPECT_FALSE(body.Refused()) << body.refusal;
  return body.values;
}

TEST(AucWorkedExampleTest, ManOnPopulationValues) {
  const BodyValues b = Measured(Sex::kMale, 176, 70, 60, 1.0);
  const Kinetics k = PopulationKinetics(b);
  const Regimen q12 = ProjectRegimen(k, TableDose(500, k, 12), 12);
  const Regimen q24 = ProjectRegimen(k, TableDose(500, k, 24), 24);
  const Regimen q8 = ProjectRegimen(k, TableDose(500, k, 8), 8);
  ExpectShown({
      {"actual weight", FixedNumber(b.actualWeight, 1), "80.0"},
      {"ideal weight", FixedNumber(b.idealWeight, 1), "73.0"},
      {"clearance weight basis", BasisName(b.basis), "IDEAL"},
      {"clearance weight", FixedNumber(b.clearanceWeight, 1), "73.0"},
      {"creatinine clearance", FixedNumber(b.creatinineClearance, 2), "81.11"},
      {"ke", FixedNumber(k.eliminationRate, 4), "0.0717"},
      {"volume", FixedNumber(k.volume, 1), "56.0"},
      {"clearance", FixedNumber(k.clearance, 2), "4.02"},
      {"half-life", FixedNumber(k.halfLife, 2), "9.66"},
      {"loading dose", PlainNumber(SuggestedLoadingDose(b.actualWeight), 0), "2000"},
      {"12 h dose", PlainNumber(q12.dose, 0), "1000"},
      {"12 h infusion", PlainNumber(q12.infusionHours, 1), "1"},
      {"12 h peak", FixedNumber(q12.peak, 1), "29.9"},
      {"12 h trough", FixedNumber(q12.trough, 1), "13.6"},
      {"12 h AUC24", FixedNumber(q12.auc24, 0), "498"},
      {"24 h dose", PlainNumber(q24.dose, 0), "2000"},
      {"24 h infusion", PlainNumber(q24.infusionHours, 1), "2"},
      {"24 h peak", FixedNumber(q24.peak, 1), "40.5"},
      {"24 h trough", FixedNumber(q24.trough, 1), "8.4"},
      {"24 h AUC24", FixedNumber(q24.auc24, 0), "498"},
      {"8 h dose", PlainNumber(q8.dose, 0), "750"},
      {"8 h AUC24", FixedNumber(q8.auc24, 0), "560"},
  });
  EXPECT_FALSE(b.belowValidatedHeight);
  for (const Regimen& r : {q8, q12, q24}) {
    EXPECT_EQ(BandOf(r.auc24), AucBand::kWithin) << r.interval;
    EXPECT_TRUE(RegimenCautions(r).empty()) << r.interval;
    EXPECT_EQ(RegimenRefusal(r), "") << r.interval;
  }
}

TEST(AucWorkedExampleTest, TwoLevels) {
  const auto m = KineticsFromLevels({1000, 12, 1, 30.0, 1, 12.0, 0.5});
  ASSERT_FALSE(m.Refused()) << m.refusal;
  const MeasuredKinetics& v = m.values;
  ExpectShown({
      {"time between samples", FixedNumber(v.sampleGap, 1), "9.5"},
      {"ke", FixedNumber(v.kinetics.eliminationRate, 4), "0.0965"},
      {"half-life", FixedNumber(v.kinetics.halfLife, 2), "7.19"},
      {"true peak", FixedNumber(v.truePeak, 2), "33.04"},
      {"true trough", FixedNumber(v.trueTrough, 2), "11.44"},
      {"volume", FixedNumber(v.kinetics.volume, 2), "42.08"},
      {"clearance", FixedNumber(v.kinetics.clearance, 2), "4.06"},
      {"measured AUC24", FixedNumber(v.auc24, 0), "492"},
  });
  EXPECT_EQ(BandOf(v.auc24), AucBand::kWithin);
  // The clearance is the dose over the measured AUC of one interval (1000 / 246.21), so the
  // regimen the levels were drawn on projects exactly its measured AUC24, and its peak and trough,
  // from ke and V, are the levels carried to the infusion's end and the next dose.
  EXPECT_DOUBLE_EQ(v.kinetics.clearance, 1000 / v.aucInterval);
  EXPECT_EQ(FixedNumber(v.aucInterval, 2), "246.21");
  const Regimen same = ProjectRegimen(v.kinetics, 1000, 12, 1);
  EXPECT_NEAR(same.peak, v.truePeak, 1e-9);
  EXPECT_NEAR(same.trough, v.trueTrough, 1e-9);
  EXPECT_DOUBLE_EQ(same.auc24, v.auc24);
}

TEST(AucWorkedExampleTest, OneRegimenOneVerdict) {
  // 1500 mg every 8 h over 2 h measured within the band: chosen again with Enter for its infusion
  // time, it projects the same AUC24 and raises no caution.
  Typed t;
  t.method = Method::kLevels;
  t.patient = {Sex::kMale, 176, 70, 60, 1};
  t.levels = Levels{1500, 8, 2, 35.2, 1, 12, 0.5};
  t.choice = Choice{1500, 8, 0};
  auto a = Assess(t);
  ASSERT_FALSE(a.Refused()) << a.refusal;
  EXPECT_EQ(FixedNumber(a.values.measured.auc24, 0), "593");
  EXPECT_EQ(a.values.chosen->infusionHours, 2);
  EXPECT_EQ(FixedNumber(a.values.chosen->auc24, 0), "593");
  EXPECT_TRUE(a.values.regimenCautions.empty());
  // Another regimen takes the 1 g an hour rule unless its time is typed.
  EXPECT_EQ(DefaultInfusionHours(t, 1500, 12), 1.5);
  t.choice = Choice{1500, 12, 3};
  EXPECT_EQ(Assess(t).values.chosen->infusionHours, 3);
}

TEST(AucWorkedExampleTest, ObeseWomanOnAdjustedWeight) {
  const BodyValues b = Measured(Sex::kFemale, 300, 64, 45, 0.8);
  const Kinetics k = PopulationKinetics(b);
  const Regimen q12 = ProjectRegimen(k, TableDose(500, k, 12), 12);
  const Regimen q24 = ProjectRegimen(k, TableDose(500, k, 24), 24);
  ExpectShown({
      {"actual weight", FixedNumber(b.actualWeight, 1), "136.4"},
      {"ideal weight", FixedNumber(b.idealWeight, 1), "54.7"},
      {"clearance weight basis", BasisName(b.basis), "ADJUSTED"},
      {"clearance weight", FixedNumber(b.clearanceWeight, 1), "87.4"},
      {"creatinine clearance", FixedNumber(b.creatinineClearance, 2), "122.48"},
      {"loading dose (capped)", PlainNumber(SuggestedLoadingDose(b.actualWeight), 0), "3000"},
      {"12 h dose", PlainNumber(q12.dose, 0), "2500"},
      {"12 h infusion", PlainNumber(q12.infusionHours, 1), "2.5"},
      {"12 h AUC24", FixedNumber(q12.auc24, 0), "494"},
      {"24 h dose", PlainNumber(q24.dose, 0), "5000"},
  });
  // At a target of 500 she needs 5000 mg a day whatever the interval.
  for (const Regimen& r : {q12, q24}) {
    EXPECT_EQ(RegimenCautions(r),
              std::vector<std::string>{"THE DAILY DOSE OF 5000 MG IS ABOVE 4500 MG"}) << r.interval;
  }
}

constexpr const char* kCreatinineRange =
    "SERUM CREATININE MUST BE 0.1 TO 25 MG/DL (MICROMOL/L DIVIDED BY 88.4)";

TEST(AucPatientTest, TypedValuesRefusedWhereTyped) {
  struct Case {
    Answer answer;
    double value;
    const char* refusal;
  };
  const Case cases[] = {
      {Answer::kWeight, 0, "WEIGHT MUST BE 50 TO 1000 POUNDS"},
      {Answer::kWeight, 49.9, "WEIGHT MUST BE 50 TO 1000 POUNDS"},
      {Answer::kWeight, 50, ""},
      {Answer::kWeight, 1000, ""},
      {Answer::kWeight, 1000.1, "WEIGHT MUST BE 50 TO 1000 POUNDS"},
      {Answer::kHeight, 0, "HEIGHT MUST BE 36 TO 108 INCHES"},
      {Answer::kHeight, 36, ""},
      {Answer::kHeight, 108.1, "HEIGHT MUST BE 36 TO 108 INCHES"},
      {Answer::kCreatinine, 0, kCreatinineRange},
      {Answer::kCreatinine, 0.09, kCreatinineRange},
      {Answer::kCreatinine, 0.1, ""},
      {Answer::kCreatinine, 25, ""},
      {Answer::kCreatinine, 88, kCreatinineRange},  // micromol/L
      {Answer::kLoadingDose, 10000, ""},
      {Answer::kLoadingDose, 10001, "LOADING DOSE MUST BE 10000 MG OR LESS"},
      {Answer::kDose, 10001, "DOSE MUST BE 10000 MG OR LESS"},
      {Answer::kInterval, 168, ""},
      {Answer::kInterval, 169, "INTERVAL MUST BE 168 HOURS OR LESS"},
      {Answer::kPeak, 200, ""},
      {Answer::kPeak, 200.1, "PEAK LEVEL MUST BE 200 MG/L OR LESS"},
      {Answer::kTrough, 201, "TROUGH LEVEL MUST BE 200 MG/L OR LESS"},
      {Answer::kTarget, 1000, ""},
      {Answer::kTarget, 1001, "TARGET AUC24 MUST BE 1000 OR LESS"},
      {Answer::kAge, 17.9, "AGE MUST BE 18 OR MORE: THESE POPULATION VALUES ARE FOR ADULTS"},
      {Answer::kAge, 0, "AGE MUST BE 18 OR MORE: THESE POPULATION VALUES ARE FOR ADULTS"},
      {Answer::kAge, 18, ""},
      {Answer::kAge, 139.9, ""},
      {Answer::kAge, 140, "AGE MUST BE LESS THAN 140"},
      {Answer::kLoadingDose, 0, ""},  // no loading dose
      {Answer::kLoadingDose, -1, "LOADING DOSE MUST NOT BE NEGATIVE"},
      {Answer::kDose, 0, "DOSE MUST BE GREATER THAN ZERO"},
      {Answer::kInterval, 0, "INTERVAL MUST BE GREATER THAN ZERO"},
      {Answer::kInfusionHours, 0, "INFUSION TIME MUST BE GREATER THAN ZERO"},
      {Answer::kPeak, 0, "PEAK LEVEL MUST BE GREATER THAN ZERO"},
      {Answer::kTrough, 0, "TROUGH LEVEL MUST BE GREATER THAN ZERO"},
      {Answer::kPeakDelay, 0, ""},  // drawn as the infusion ends
      {Answer::kPeakDelay, -0.5, "TIME AFTER THE INFUSION MUST NOT BE NEGATIVE"},
      {Answer::kTroughLead, 0, ""},
      {Answer::kTroughLead, -0.5, "TIME BEFORE THE NEXT DOSE MUST NOT BE NEGATIVE"},
      {Answer::kTarget, 0, "TARGET AUC24 MUST BE GREATER THAN ZERO"},
      {Answer::kTarget, 350, ""},  // accepted, with a caution
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RefuseTyped(c.answer, c.value), c.refusal)
        << static_cast<int>(c.answer) << " " << c.value;
  }
}

TEST(AucPatientTest, ClearanceWeightFollowsTheIdealWeight) {
  struct Case {
    Sex sex;
    double pounds, inches;
    WeightBasis basis;
    const char* clearanceWeight;
  };
  const Case cases[] = {
      {Sex::kMale, 150, 70, WeightBasis::kActual, "68.2"},     // lighter than ideal (73)
      {Sex::kMale, 176, 70, WeightBasis::kIdeal, "73.0"},
      {Sex::kMale, 192, 70, WeightBasis::kIdeal, "73.0"},      // 87.3 kg, under 1.2 x 73 = 87.6
      {Sex::kMale, 193, 70, WeightBasis::kAdjusted, "78.9"},   // 87.7 kg: 73 + 0.4 x 14.7
      {Sex::kFemale, 110, 64, WeightBasis::kActual, "50.0"},   // ideal 54.7
  };
  for (const auto& c : cases) {
    const BodyValues b = Measured(c.sex, c.pounds, c.inches, 50, 1);
    EXPECT_EQ(b.basis, c.basis) << c.pounds;
    EXPECT_EQ(FixedNumber(b.clearanceWeight, 1), c.clearanceWeight) << c.pounds;
  }
  // A woman's clearance is 0.85 of a man's on the same weight.
  const double man = Measured(Sex::kMale, 120, 64, 50, 1).creatinineClearance;
  const double woman = Measured(Sex::kFemale, 120, 64, 50, 1).creatinineClearance;
  EXPECT_NEAR(woman, man * 0.85, 1e-9);  // 54.5 kg, under either ideal weight
}

TEST(AucPatientTest, TheElimimationRateTakesAtMost150MlPerMin) {
  struct Case {
    double age, creatinine;
    const char* clearance;  // shown as calculated
    bool capped;
    const char* eliminationRate;
  };
  const Case cases[] = {
      {60, 1.0, "81.11", false, "0.0717"},
      {30, 0.8, "198.23", true, "0.1289"},  // the 150 kg man: 0.00083 x 150 + 0.0044
      {20, 0.5, "346.00", true, "0.1289"},
  };
  for (const auto& c : cases) {
    const BodyValues b = Measured(Sex::kMale, c.age == 60 ? 176 : 330, 70, c.age, c.creatinine);
    EXPECT_EQ(FixedNumber(b.creatinineClearance, 2), c.clearance) << c.age;
    EXPECT_EQ(b.clearanceCapped, c.capped) << c.age;
    EXPECT_EQ(FixedNumber(PopulationKinetics(b).eliminationRate, 4), c.eliminationRate) << c.age;
  }
  // Exactly 150 is used as it is, without the line.
  BodyValues at;
  at.creatinineClearance = 150;
  at.actualWeight = 70;
  EXPECT_EQ(PopulationKinetics(at).eliminationRate, 0.00083 * 150 + 0.0044);
}

TEST(AucPatientTest, ShortPatients) {
  struct Case {
    Sex sex;
    double inches;
    const char* refusal;
    bool caution;
  };
  const Case cases[] = {
      {Sex::kMale, 60, "", false},
      {Sex::kMale, 59.9, "", true},
      {Sex::kMale, 38.3, "", true},  // 50 - 2.3 x 21.7 = 0.09 kg
      {Sex::kMale, 38.2, "HEIGHT GIVES AN IDEAL BODY WEIGHT AT OR BELOW ZERO", true},
      {Sex::kFemale, 40.3, "", true},
      {Sex::kFemale, 40.2, "HEIGHT GIVES AN IDEAL BODY WEIGHT AT OR BELOW ZERO", true},
  };
  for (const auto& c : cases) {
    const auto b = MeasurePatient({c.sex, 120, c.inches, 50, 1});
    EXPECT_EQ(b.refusal, c.refusal) << c.inches;
    EXPECT_EQ(b.values.belowValidatedHeight, c.caution) << c.inches;
  }
  // A refusal of a typed value comes first, in the order the values are asked.
  EXPECT_EQ(MeasurePatient({Sex::kMale, 0, 0, 10, 0}).refusal, "WEIGHT MUST BE 50 TO 1000 POUNDS");
  EXPECT_EQ(MeasurePatient({Sex::kMale, 150, 70, 140, 1}).refusal, "AGE MUST BE LESS THAN 140");
}

TEST(AucPatientTest, LoadingDoseSteps) {
  struct Case {
    double kg, dose;
  };
  // 84.9 kg gives 2122.5 mg, 8.49 steps, and goes down to 2000. 120 kg reaches the cap exactly,
  // and 136.4 kg would pass it.
  const Case cases[] = {
      {80, 2000}, {85, 2250},  // 2125 is half way: up
      {84.9, 2000}, {4, 250},  // never below one step
      {120, 3000}, {136.4, 3000},
  };
  // Exact comparison works because multiples of 250 are held exactly in a double.
  for (const auto& c : cases) EXPECT_EQ(SuggestedLoadingDose(c.kg), c.dose) << c.kg;
}

TEST(AucLevelsTest, RefusedAtTheConfirmation) {
  struct Case {
    Levels levels;
    const char* refusal;
  };
  const Case cases[] = {
      {{1000, 12, 1, 30, 1, 12, 0.5}, ""},
      {{1000, 12, 1, 30, 1, 12, 10}, "TIME BETWEEN THE SAMPLES MUST BE GREATER THAN ZERO"},   // 0 h
      {{1000, 12, 2, 30, 6, 12, 5}, "TIME BETWEEN THE SAMPLES MUST BE GREATER THAN ZERO"},    // -1 h
      {{1000, 12, 1, 12, 1, 12, 0.5}, "THE PEAK LEVEL MUST BE ABOVE THE TROUGH LEVEL"},
      {{1000, 12, 1, 10, 1, 12, 0.5}, "THE PEAK LEVEL MUST BE ABOVE THE TROUGH LEVEL"},
      {{1000, 12, 1, 30, 1, 0, 0.5}, "TROUGH LEVEL MUST BE GREATER THAN ZERO"},
      {{1000, 0, 1, 30, 1, 12, 0.5}, "INTERVAL MUST BE GREATER THAN ZERO"},
      {{1000, 12, 0, 30, 1, 12, 0.5}, "INFUSION TIME MUST BE GREATER THAN ZERO"},
      // An infusion as long as its interval, or longer, is named as the answer at fault.
      {{1000, 12, 13, 30, 0, 12, 0}, "THE INFUSION TIME MUST BE SHORTER THAN THE INTERVAL"},
      {{1000, 12, 12, 30, 0, 12, 0}, "THE INFUSION TIME MUST BE SHORTER THAN THE INTERVAL"},
      // Levels no patient shows: a half-life of 20 minutes.
      {{1000, 12, 1, 200, 0, 0.1, 0.5}, "THESE VALUES ARE OUT OF RANGE FOR THE CALCULATION"},
  };
  for (const auto& c : cases) {
    const auto m = KineticsFromLevels(c.levels);
    EXPECT_EQ(m.refusal, c.refusal) << c.levels.peak << " " << c.levels.troughLead;
  }
  // Samples drawn at the very end of the infusion and just before the next dose are the true levels.
  const auto m = KineticsFromLevels({1000, 12, 1, 30, 0, 12, 0});
  ASSERT_FALSE(m.Refused());
  EXPECT_EQ(m.values.truePeak, 30);
  EXPECT_EQ(m.values.trueTrough, 12);
}

TEST(AucRegimenTest, InfusionAtOneGramAnHour) {
  // 250 mg would take a quarter of an hour and is raised to the 1 h minimum. 2750 mg is 5.5 half
  // hours and goes up to 6, so 3 h.
  const std::pair<double, double> cases[] = {
      {250, 1}, {1000, 1}, {1001, 1.5}, {1500, 1.5}, {2500, 2.5}, {2750, 3}, {5000, 5},
  };
  for (const auto& [dose, hours] : cases) EXPECT_EQ(InfusionHoursFor(dose), hours) << dose;
}

TEST(AucRegimenTest, TableDoseStepsAndFloor) {
  Kinetics k;
  // TableDose reads no other field, so the rest of the kinetics can stay zero.
  k.clearance = 4.0164444444;
  EXPECT_EQ(TableDose(500, k, 12), 1000);   // 1004.1
  EXPECT_EQ(TableDose(500, k, 8), 750);     // 669.4
  // 2409.9 mg is 9.64 steps of 250, nearer to 10 than to 9.
  EXPECT_EQ(TableDose(400, k, 36), 2500);   // 2409.9
  k.clearance = 0.2;
  EXPECT_EQ(TableDose(500, k, 8), 250);     // 33 mg: one step at least
}

TEST(AucRegimenTest, Cautions) {
  struct Case {
    double dose, interval, auc24;
    std::vector<std::string> cautions;
  };
  const std::string kidney = kKidneyCaution;
  const std::string low = "AN AUC24 BELOW 400 MAY NOT TREAT A SERIOUS MRSA INFECTION";
  // Rows with two cautions list the AUC one first, because the order is part of what is compared.
  const Case cases[] = {
      {1000, 12, 498, {}},
      {1000, 12, 600.4, {}},  // shown as 600
      {1000, 12, 600.5, {kidney}},
      {1000, 12, 399.5, {}},  // shown as 400
      {1000, 12, 399.4, {low}},
      {1500, 8, 500, {}},  // 4500 mg a day is the limit itself
      {1750, 8, 500, {"THE DAILY DOSE OF 5250 MG IS ABOVE 4500 MG"}},
      {2500, 12, 700, {kidney, "THE DAILY DOSE OF 5000 MG IS ABOVE 4500 MG"}},
  };
  for (const auto& c : cases) {
    // Filled in by hand and not projected, so that the AUC24 can sit right at a limit whatever the
    // dose. Peak and trough stay zero, as the cautions do not read them.
    Regimen r;
    r.dose = c.dose;
    r.interval = c.interval;
    r.auc24 = c.auc24;
    EXPECT_EQ(RegimenCautions(r), c.cautions) << c.dose << " " << c.auc24;
  }
}

TEST(AucRegimenTest, TargetCautionAndBands) {
  // Both limits belong to the accepted range, so 400 and 600 raise no caution.
  const std::pair<double, bool> targets[] = {{399, true}, {400, false}, {600, false}, {601, true}};
  for (const auto& [target, caution] : targets) {
    EXPECT_EQ(TargetCaution(target).empty(), !caution) << target;
  }
  // Wrapped in a std::string because two C strings would be compared by address.
  EXPECT_EQ(std::string(BandName(BandOf(399.4))), "BELOW 400");
  EXPECT_EQ(std::string(BandName(BandOf(450))), "WITHIN 400 TO 600");
  EXPECT_EQ(std::string(BandName(BandOf(600.5))), "ABOVE 600");
}

TEST(AucRegimenTest, AnInfusionLongerThanItsIntervalIsRefused) {
  Kinetics k;
  k.eliminationRate = 0.0717;
  k.clearance = 4.02;
  k.volume = 56;
  EXPECT_EQ(RegimenRefusal(ProjectRegimen(k, 2000, 1.5)),
            "THE INFUSION OF 2 H WOULD OUTLAST THE INTERVAL");
  // As long as its interval it is a continuous infusion: peak and trough alike.
  const Regimen continuous = ProjectRegimen(k, 2000, 2);
  EXPECT_EQ(RegimenRefusal(continuous), "");
  EXPECT_NEAR(continuous.peak, continuous.trough, 1e-9);
  EXPECT_NEAR(continuous.peak, 1000 / (0.0717 * 56), 1e-9);
  EXPECT_EQ(RegimenRefusal(ProjectRegimen(k, 0, 12)), "DOSE MUST BE GREATER THAN ZERO");
}

}  // namespace
}  // namespace auc

namespace auc {
namespace {

// What was typed, from the patient to the chosen regimen, as one consultation.
Typed ManTyped() {
  Typed t;
  t.patient = {Sex::kMale, 176, 70, 60, 1.0};
  return t;
}

TEST(AucRegimenTest, StarredOnlyWithinTheBandAndTheDailyLimit) {
  const struct {
    double dose, interval, auc24;
    RowMark mark;
  } cases[] = {
      {1500, 8, 500, RowMark::kStar},            // exactly 4500 mg a day
      {1750, 8, 500, RowMark::kAboveDailyLimit},  // 5250 mg a day, AUC24 within
      {3000, 12, 700, RowMark::kAboveDailyLimit}, // above both
      {1000, 12, 399.4, RowMark::kNone},
      {1000, 12, 600.4, RowMark::kStar},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MarkOf(c.dose, c.interval, c.auc24), c.mark) << c.dose << " " << c.interval;
  }
}

TEST(AucAssessTest, OnePassFromTheTypedInputToTheTableAndTheChosenRegimen) {
  Typed t = ManTyped();
  auto a = Assess(t);
  ASSERT_FALSE(a.Refused()) << a.refusal;
  EXPECT_EQ(FixedNumber(a.values.body.creatinineClearance, 2), "81.11");
  EXPECT_EQ(a.values.suggestedLoadingDose, 2000);
  ASSERT_EQ(a.values.table.size(), 5u);
  std::string doses;
  for (const TableRow& row : a.values.table) {
    doses += PlainNumber(row.regimen.dose, 0) + (row.mark == RowMark::kStar ? "* " : " ");
  }
  EXPECT_EQ(doses, "750* 1000* 2000* 3000* 4000* ");
  EXPECT_FALSE(a.values.chosen);
  EXPECT_FALSE(a.values.curve);

  t.choice = Choice{1500, 12};
  a = Assess(t);
  ASSERT_TRUE(a.values.chosen);
  EXPECT_EQ(FixedNumber(a.values.chosen->auc24, 0), "747");
  EXPECT_EQ(a.values.regimenCautions, std::vector<std::string>{kKidneyCaution});
  EXPECT_TRUE(a.values.curve);

  // A regimen that cannot be given is refused with its reason; the patient's values stand.
  t.choice = Choice{2000, 1.5};
  a = Assess(t);
  EXPECT_EQ(a.refusal, "THE INFUSION OF 2 H WOULD OUTLAST THE INTERVAL");

  // The patient is refused before anything else; on the level path nothing past the patient is
  // worked out until the levels are typed.
  t.patient.inches = 38;
  EXPECT_EQ(Assess(t).refusal, "HEIGHT GIVES AN IDEAL BODY WEIGHT AT OR BELOW ZERO");
  t = ManTyped();
  t.method = Method::kLevels;
  a = Assess(t);
  EXPECT_FALSE(a.Refused());
  EXPECT_FALSE(a.values.hasKinetics);
  EXPECT_TRUE(a.values.table.empty());
  t.levels = Levels{1000, 12, 1, 30, 1, 12, 0.5};
  a = Assess(t);
  EXPECT_TRUE(a.values.hasKinetics);
  EXPECT_EQ(FixedNumber(a.values.measured.auc24, 0), "492");
  t.levels->trough = 40;
  EXPECT_EQ(Assess(t).refusal, "THE PEAK LEVEL MUST BE ABOVE THE TROUGH LEVEL");
}

}  // namespace
}  // namespace auc

namespace auc {
namespace {

// Two levels anywhere in what may be typed: either refused, or every figure shown fits its place.
TEST(AucLevelsTest, AcceptedLevelsGiveFiguresThatFitTheirColumns) {
  std::mt19937 random(20270101);
  const auto between = [&random](double low, double high) {
    // Spread over orders of magnitude, so that the edges are reached as often as the middle.
    std::uniform_real_distribution<double> u(std::log(low), std::log(high));
    return std::exp(u(random));
  };
  int accepted = 0;
  for (int i = 0; i < 20000; ++i) {
    Typed t;
    t.method = Method::kLevels;
    t.patient = {Sex::kMale, 176, 70, 60, 1.0};
    t.target = between(1, 1000);
    Levels l;
    l.dose = between(1, 10000);
    l.interval = between(1, 168);
    l.infusionHours = between(0.1, l.interval);
    l.peak = between(0.1, 200);
    l.trough = between(0.1, l.peak);
    l.peakDelay = between(0.001, l.interval) - 0.001;
    l.troughLead = between(0.001, l.interval) - 0.001;
    t.levels = l;
    const auto a = Assess(t);
    if (a.Refused()) continue;
    ++accepted;
    const MeasuredKinetics& m = a.values.measured;
    // "TRUE PEAK (CMAX)= " and its unit stand before column 45.
    EXPECT_LE(FixedNumber(m.truePeak, 2).size(), 17u) << m.truePeak;
    EXPECT_LE(FixedNumber(m.kinetics.volume, 2).size(), 12u) << m.kinetics.volume;
    for (const TableRow& row : a.values.table) {
      EXPECT_LE(PlainNumber(row.regimen.dose, 0).size(), 6u) << row.regimen.dose;
      if (!row.fits) continue;
      EXPECT_LE(PlainNumber(row.regimen.infusionHours, 2).size(), 4u);
      EXPECT_LE(FixedNumber(row.regimen.peak, 1).size(), 6u) << row.regimen.peak;
      EXPECT_LE(FixedNumber(row.regimen.trough, 1).size(), 6u) << row.regimen.trough;
      EXPECT_LE(FixedNumber(row.regimen.auc24, 0).size(), 6u) << row.regimen.auc24;
    }
  }
  EXPECT_GT(accepted, 1000);
}

}  // namespace
}  // namespace auc
