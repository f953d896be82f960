/*
 * Carries values between the flat consultation record and the small structs the calculations use.
 * AskSexWeightHeightAge types the patient into the record, LevelsOf and BasisOf copy inputs out of
 * it, and the two Store functions copy results back. The copies are snapshots, so a later change
 * to the record needs a new call. BasisOf reads the elimination rate and volume that
 * StoreLevelKinetics writes.
 */
#include "levels/level_consultation.h"

#include "core/console.h"
#include "core/dialogs.h"

namespace levels {

using namespace dosing;

void AskSexWeightHeightAge(Session& s, LevelConsultation& c) {
  c.sexAnswer = AskSex(s, 5, 10);
  c.maleFactor = IsMale(c.sexAnswer) ? 1.0f : 0.0f;
  c.weightPounds = AskNumber(s, 6, 10, "WEIGHT IN POUNDS ", false, MustNotBeNegative("WEIGHT"));
  c.heightInches = AskNumber(s, 7, 10, "HEIGHT IN INCHES ", false, MustNotBeNegative("HEIGHT"));
  c.ageYears = AskNumber(s, 8, 10, "AGE IN YEARS ", false, MustNotBeNegative("AGE"));
}

MeasuredLevels LevelsOf(const LevelConsultation& c) {
  MeasuredLevels m;
  m.infusionHours = c.infusionHours;
  m.troughBefore = c.troughBefore;
  m.troughLeadHours = c.troughLeadHours;
  m.sampleDose = c.sampleDose;
  m.measuredPeak = c.measuredPeak;
  m.peakDelayHours = c.peakDelayHours;
  m.troughAfter = c.troughAfter;
  m.peakTroughHours = c.peakTroughHours;
  return m;
}

void StoreLevelKinetics(LevelConsultation& c, const LevelKinetics& k) {
  c.eliminationRate = k.eliminationRate;
  c.halfLife = k.halfLife;
  c.truePeak = k.truePeak;
  c.trueTrough = k.trueTrough;
  c.distributionVolume = k.distributionVolume;
}

RegimenBasis BasisOf(const LevelConsultation& c) {
  // Filled by position, so the order must follow the members of RegimenBasis; two numbers swapped
  // here would still compile.
  return {c.eliminationRate, c.distributionVolume, c.infusionHours, c.targetPeak, c.targetTrough};
}

void StoreBodyMeasures(LevelConsultation& c, const clinical::BodyMeasures& b) {
  c.heightTerm = b.heightTerm;
  c.leanBodyWeight = b.leanBodyWeight;
  c.heightCm = b.heightCm;
  c.heightPower = b.heightPower;
  c.weightPower = b.weightPower;
  c.bodySurfaceArea = b.bodySurfaceArea;
}

}  // namespace levels
