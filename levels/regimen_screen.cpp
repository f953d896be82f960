/*
 * Shows the dosing table and leads the user from targets to a chosen regimen and its projected
 * levels. AskTargetLevels settles the targets, which reach the other functions through a
 * RegimenBasis. AskRegimen then asks the interval and the dose in that order, since the suggested
 * dose and the dose check both depend on the interval. IntervalCheck and DoseCheck refuse input
 * the formulas cannot handle before anything is projected from it.
 */
#include "levels/regimen_screen.h"

#include <cmath>
#include <vector>

#include "core/frame/field_table.h"
#include "core/terminal/console.h"
#include "levels/steady_state.h"

namespace levels {

using namespace dosing;
namespace {

// Each target row is blanked with this many spaces before the targets are typed.
constexpr int kTargetRowBlank = 47;

}  // namespace

// The headings go on whatever row the cursor is on, while the table rows start at row 3, so the
// caller must leave the cursor above that row.
void ShowDosingTable(Session& s, const RegimenBasis& b, DoseRounding roundDose) {
  PrintTab(s, 15);
  PrintText(s, "INTERVAL");
  PrintTab(s, 30);
  PrintText(s, "DOSE (MG)");
  PrintTab(s, 45);
  PrintText(s, "PK SS");
  PrintTab(s, 55);
  PrintText(s, "TR SS");
  PrintNewLine(s);
  int screenRow = 3;
  for (const DosingTableRow& row : DosingTable(b, roundDose)) {
    // Each row is placed explicitly, so the table does not depend on where the line end before it
    // left the cursor.
    Locate(s, screenRow++, 19);
    PrintNumber(s, row.intervalHours);
    PrintTab(s, 33);
    PrintNumber(s, row.dose);
    PrintTab(s, 45);
    PrintNumber(s, row.levels.peak);
    PrintTab(s, 55);
    PrintNumber(s, row.levels.trough);
    PrintNewLine(s);
  }
}

// Rows 15 and 16 are fixed, so a RegimenLayout has to keep its own rows clear of them.
void ShowProjectedLevels(Session& s, float projectedPeak, float projectedTrough) {
  PrintValueAt(s, 15, 5, "PROJECTED PEAK AT STEADY STATE= ", projectedPeak, " MCG/ML");
  PrintValueAt(s, 16, 5, "PROJECTED TROUGH AT STEADY STATE= ", projectedTrough, " MCG/ML");
}

// Returns the same projection it shows, so that what the caller stores matches the screen.
Projection ProjectAndShow(Session& s, const RegimenBasis& b, float dose, float intervalHours) {
  const Projection p = Project(b, dose, intervalHours);
  ShowProjectedLevels(s, p.peak, p.trough);
  return p;
}

ChosenRegimen AskRegimen(Session& s, const RegimenBasis& b, const RegimenLayout& layout) {
  ChosenRegimen r;
  ShowDosingTable(s, b, layout.roundDose);
  const float ideal = IdealInterval(b.targetPeak, b.targetTrough, b.eliminationRate, b.infusionHours);
  PrintValueAt(s, layout.idealIntervalRow, 5, "IDEAL DOSING INTERVAL= ", ideal, " HOURS");
  r.intervalHours =
      AskNumber(s, layout.intervalRow, 5, "ENTER DOSING INTERVAL (HRS)= ", false, IntervalCheck(b));
  // regimenDose is the calculated suggestion after the program's rounding, and dose is what the
  // user types next. The projected levels follow the typed dose, even where the two differ.
  r.regimenDose = layout.roundDose(DoseForTargetPeak(b.targetPeak, b.eliminationRate,
                                                     b.distributionVolume, b.infusionHours,
                                                     r.intervalHours));
  PrintValueAt(s, layout.idealDoseRow, 5, "IDEAL DOSE= ", r.regimenDose, " MG");
  // The check is built here because it holds the interval accepted just above.
  r.dose =
      AskNumber(s, layout.doseRow, 5, "ENTER DOSE (MG)= ", false, DoseCheck(b, r.intervalHours));
  const Projection p = ProjectAndShow(s, b, r.dose, r.intervalHours);
  r.projectedPeak = p.peak;
  r.projectedTrough = p.trough;
  return r;
}

void AskTargetLevels(Session& s, const TargetLayout& layout, const TargetAnswers& a,
                     const std::function<std::string()>& check) {
  // TargetAnswers holds references, so these writes through a const parameter reach the caller's
  // record. The standard targets are therefore in place even if the user changes nothing.
  a.targetPeak = layout.defaultPeak;
  a.targetTrough = layout.defaultTrough;
  PrintValueAt(s, layout.peakRow, layout.col, layout.peakLabel, a.targetPeak, " MCG/ML");
  PrintValueAt(s, layout.peakRow + 1, layout.col, "TARGET TROUGH LEVEL IS SET AT ", a.targetTrough,
               " MCG/ML");
  PlacedAnswer question = AskTextAt(s, layout.questionRow, layout.col,
                                    "DO YOU WANT TO ADJUST TARGET LEVELS (Y OR N)", true);
  a.targetAnswer = question.text;
  // Only N or n keeps the standard targets; any other answer opens them.
  if (IsNo(a.targetAnswer)) return;
  // The trough line has 30 characters before its number and 7 after it, so 47 blanks cover a
  // number of up to 10 characters.
  const std::string blank(kTargetRowBlank, ' ');
  // Targets that give no ideal interval are asked again, with the reason under them.
  using F = TargetAnswers;
  // The fields use accessor functions because C++ has no pointer to a member that is a reference.
  const std::vector<Field<F>> fields = {
      NumberField<F>(layout.peakRow, layout.col, "ENTER TARGET PEAK LEVEL= ",
                     [](F& t) -> float& { return t.targetPeak; },
                     MustNotBeNegative("TARGET PEAK LEVEL")),
      NumberField<F>(layout.peakRow + 1, layout.col, "ENTER TARGET TROUGH LEVEL= ",
                     [](F& t) -> float& { return t.targetTrough; },
                     AllOf({MustNotBeZero("TARGET TROUGH LEVEL"),
                            MustNotBeNegative("TARGET TROUGH LEVEL")})),
  };
  FieldScreen<F> targets;
  targets.draw = [&] {
    PrintLineAt(s, layout.peakRow, layout.col, blank);
    PrintLineAt(s, layout.peakRow + 1, layout.col, blank);
    PrintLineAt(s, layout.questionRow, layout.col, blank);
    // A long answer to the question reaches past the blanked width: nothing of it may stay beside
    // the next one.
    BlankAnswer(s, question);
  };
  targets.fields = fields;
  targets.confirmRow = layout.questionRow;
  targets.confirmCol = layout.col;
  targets.confirmText = "ARE TARGET LEVELS CORRECT (Y OR N)";
  // The same object that draw blanks, so it must live until AskFieldScreen returns.
  targets.placed = &question;
  // A check passed by the caller replaces the standard one entirely. It takes no arguments and can
  // read the new targets from the caller's record, where the references have already put them.
  targets.check = [&](const F& t) {
    return check ? check() : TargetsProblem(t.targetPeak, t.targetTrough);
  };
  // Copying the struct copies its references, so answers typed into this copy still land in the
  // caller's record.
  TargetAnswers answers = a;
  a.yesNoAnswer = AskFieldScreen(s, targets, answers).confirmation.text;
}

// The basis is captured by value, so the check stays valid after the caller's basis is gone. No
// dose is known yet, so the levels are tried with a dose of 1, and DoseCheck repeats the test with
// the real one.
NumberCheck IntervalCheck(const RegimenBasis& basis) {
  return [basis](float interval) -> std::string {
    if (interval == 0) return "DOSING INTERVAL MUST NOT BE ZERO";
    if (interval < 0) return "DOSING INTERVAL MUST NOT BE NEGATIVE";
    // Worked out only after zero and negative intervals have been turned away. A result that is
    // not finite counts against the interval only when a target peak is set.
    const float dose = DoseForTargetPeak(basis.targetPeak, basis.eliminationRate,
                                         basis.distributionVolume, basis.infusionHours, interval);
    // The dose for the target peak is only shown after a level-based calculation; a population
    // calculation without targets has none, so only the levels need to be computable.
    if (!LevelsComputable(basis, 1, interval) ||
        (basis.targetPeak != 0 && !std::isfinite(dose))) {
      return "DOSING INTERVAL IS OUT OF RANGE FOR THE CALCULATION";
    }
    return "";
  };
}

// A dose of zero passes the sign test and is left to LevelsComputable. The interval is fixed when
// the check is made, so a changed interval needs a new check.
NumberCheck DoseCheck(const RegimenBasis& basis, float intervalHours) {
  return [basis, intervalHours](float dose) -> std::string {
    if (dose < 0) return "DOSE MUST NOT BE NEGATIVE";
    if (!LevelsComputable(basis, dose, intervalHours)) return "DOSE IS OUT OF RANGE FOR THE CALCULATION";
    return "";
  };
}

}  // namespace levels
