#include "levels/steady_state.h"

#include <gtest/gtest.h>

namespace levels {

using namespace dosing;
namespace {

// The vancomycin levels: 1000 mg over the infusion, peak 30 an hour after its end, trough after 10
// ten hours after the peak; a trough before the dose of 40, drawn at the start of the infusion,
// which is above the true peak of 33.5.
MeasuredLevels HighTroughBefore(float infusionHours) {
  MeasuredLevels m;
  m.infusionHours = infusionHours;
  m.troughBefore = 40;
  m.sampleDose = 1000;
  m.measuredPeak = 30;
  m.peakDelayHours = 1;
  m.troughAfter = 10;
  m.peakTroughHours = 10;
  return m;
}

// What is left of the trough before the dose at the end of a short infusion is more than the true
// peak: no volume. A longer infusion leaves less of it, so the same levels pass with three hours.
TEST(SteadyStateLevelsTest, TheInfusionTimeIsToBlameOnlyWhenTheStandardTimePasses) {
  const Outcome<LevelKinetics> shortInfusion = AssessMeasuredLevels(HighTroughBefore(0.5f), 30, 5);
  EXPECT_EQ(shortInfusion.refusal, "TRUE PEAK AND TRUE TROUGH GIVE A VOLUME OF DISTRIBUTION BELOW ZERO");
  EXPECT_EQ(AssessMeasuredLevels(HighTroughBefore(3), 30, 5).refusal, "");
  EXPECT_TRUE(StandardInfusionWouldPass(HighTroughBefore(0.5f), 30, 5, 3));
  EXPECT_FALSE(StandardInfusionWouldPass(HighTroughBefore(0.5f), 30, 5, 1));
  // Levels that no infusion time can mend are not the infusion time's fault.
  MeasuredLevels flat = HighTroughBefore(0.5f);
  flat.measuredPeak = 10;
  EXPECT_FALSE(StandardInfusionWouldPass(flat, 30, 5, 3));
}

TEST(SteadyStateLevelsTest, TheRegimenTableIsCheckedWithTheTargets) {
  MeasuredLevels m = HighTroughBefore(1);
  m.troughBefore = 8;
  m.troughLeadHours = 0.5f;
  const Outcome<LevelKinetics> good = AssessMeasuredLevels(m, 30, 5);
  EXPECT_EQ(good.refusal, "");
  EXPECT_NEAR(good.values.distributionVolume, 35.47f, 1e-2);
  EXPECT_EQ(AssessMeasuredLevels(m, 30, 0).refusal, "TARGET TROUGH LEVEL MUST NOT BE ZERO");
  EXPECT_EQ(AssessMeasuredLevels(m, 30, 30).refusal,
            "TARGET TROUGH LEVEL MUST BE BELOW THE TARGET PEAK LEVEL");
}

}  // namespace
}  // namespace levels
