#pragma once
// A screen of questions described as data: each question is a field with its place, its label, its
// kind, its rule and the member of the typed input it fills, and one loop asks them all and ends in
// "IS ABOVE CORRECT (Y OR N)", as AskConfirmedScreen does for every patient, levels and settings
// screen. A value that alone cannot be used is refused by the field's rule where it is typed; a set
// of values that cannot be used together is refused by the screen's check at its confirmation.
//
// A program's screen, for example:
//
//   std::vector<Field<Patient>> fields = {
//       SexField<Patient>(5, 10, &Patient::male),
//       NumberField<Patient>(6, 10, "WEIGHT IN POUNDS ", &Patient::weightPounds,
//                            MustNotBeNegative("WEIGHT")),
//       YesNoField<Patient>(11, 10, "IS THE SERUM CREATININE RISING (Y OR N)", Rising),
//       NumberField<Patient>(13, 10, "EARLIER SERUM CREATININE ", Earlier).AskedWhen(IsRising),
//   };
//   FieldScreen<Patient> screen;
//   screen.draw = [&] { ShowTitle(s, 25, title); };
//   screen.fields = fields;
//   screen.confirmRow = 19;
//   screen.confirmText = "IS ABOVE CORRECT (Y OR N)";
//   screen.check = [&](const Patient& p) { return EstimateClearances(p).refusal; };
//   Patient patient = c.patient;  // a field not asked on this pass keeps what it held
//   AskFieldScreen(s, screen, patient);
//
// A field's target is a member pointer of the input or, for a member inside a member, a function
// from the input to it.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/frame/confirmed_screen.h"
#include "core/frame/dialogs.h"
#include "core/frame/outcome.h"
#include "core/frame/session.h"

namespace dosing {

enum class FieldKind {
  kNumber,  // a free-form number, asked again while its rule refuses it
  kExactNumber,  // the same read in double with every digit typed, for a program computing in double
  kYesNo,   // Y, y, N or n, asked again until it is one of them; true for Y or y
  kSex,     // "SEX (M OR F) " until M, m, F or f; true for M or m
  kText,    // any text, kept as typed
  kMenu,    // a whole number from low to high, asked again until it is one
  kOwn,     // a question with a dialogue of its own, asked by its function
};

// A line that stands before a field's question (a question too long for its row begins on the
// row above), written each time the field is asked.
struct FieldNote {
  int row = 0;
  int col = 0;
  std::string_view text;
};

// What a field is: its place, its label, its kind, its rule, the member of the input it fills.
template <class Input>
struct FieldDetails {
  int row = 0;
  int col = 0;
  std::string_view label;
  FieldKind kind = FieldKind::kNumber;
  bool questionMark = false;
  NumberCheck rule;     // a number's reason to be refused where it is typed; none takes any
  TypedCheck exactRule;  // the same for an exact number
  int low = 0;          // a menu's range
  int high = 0;
  float divisor = 1;    // a number is kept as typed / divisor (minutes typed, hours kept)
  FieldNote note;       // none when its text is empty
  // Whether the field is asked on this pass, from the answers above it; none asks it always. A
  // number not asked keeps what it held, or takes notAsked when one is given.
  std::function<bool(const Input&)> asked;
  std::optional<float> notAsked;
  // What the screen writes before the question (a menu's list) and once it is answered (the
  // choice's name in its place, the list blanked); none when empty.
  std::function<void(Session&)> before;
  std::function<void(Session&, const Input&)> after;
  // The member it fills, by kind: number; exact number; yes/no and sex; text; menu.
  std::function<float&(Input&)> number;
  std::function<double&(Input&)> exact;
  std::function<bool&(Input&)> flag;
  std::function<std::string&(Input&)> text;
  // A menu's answer into its member: the number itself, or the entry of a list it names; a sex
  // kept as a value of its own: 1 for male, 0 for female.
  std::function<void(Input&, int)> choose;
  std::function<void(Session&, Input&)> ask;  // kOwn
};

// A field of a table. Its details are shared by its copies: a table is copied from the list it is
// written in (and one list into another), and copying every function of every field would copy
// what each holds (a rule's text, a menu's list) anew, at every pass of a screen. A field made
// from another by the calls below has details of its own; the other stays as it was.
template <class Input>
class Field {
 public:
  explicit Field(FieldDetails<Input> details)
      : details_(std::make_shared<FieldDetails<Input>>(std::move(details))) {}

  const FieldDetails<Input>& Details() const { return *details_; }

  // Each gives the field with one thing more. On a field just made (a chain of these, as tables
  // are written) it is changed in place and handed on.
  Field WithQuestionMark() && {
    Own().questionMark = true;
    return std::move(*this);
  }
  Field AskedWhen(std::function<bool(const Input&)> when) && {
    Own().asked = std::move(when);
    return std::move(*this);
  }
  // Asked only when `when` holds; otherwise the number is `otherwise`, not what an earlier pass left.
  Field AskedWhen(std::function<bool(const Input&)> when, float otherwise) && {
    FieldDetails<Input>& d = Own();
    d.asked = std::move(when);
    d.notAsked = otherwise;
    return std::move(*this);
  }
  Field Before(std::function<void(Session&)> draw) && {
    Own().before = std::move(draw);
    return std::move(*this);
  }
  Field Then(std::function<void(Session&, const Input&)> draw) && {
    Own().after = std::move(draw);
    return std::move(*this);
  }
  Field After(FieldNote line) && {
    Own().note = line;
    return std::move(*this);
  }
  Field DividedBy(float by) && {
    Own().divisor = by;
    return std::move(*this);
  }
  // The same on a field kept elsewhere, which stays as it was.
  Field WithQuestionMark() const& { return Field(*this).WithQuestionMark(); }
  Field AskedWhen(std::function<bool(const Input&)> when) const& {
    return Field(*this).AskedWhen(std::move(when));
  }
  Field AskedWhen(std::function<bool(const Input&)> when, float otherwise) const& {
    return Field(*this).AskedWhen(std::move(when), otherwise);
  }
  Field Before(std::function<void(Session&)> draw) const& { return Field(*this).Before(std::move(draw)); }
  Field Then(std::function<void(Session&, const Input&)> draw) const& {
    return Field(*this).Then(std::move(draw));
  }
  Field After(FieldNote line) const& { return Field(*this).After(line); }
  Field DividedBy(float by) const& { return Field(*this).DividedBy(by); }

 private:
  // The details, first made this field's own when another field shares them.
  FieldDetails<Input>& Own() {
    if (details_.use_count() > 1) details_ = std::make_shared<FieldDetails<Input>>(*details_);
    return *details_;
  }

  std::shared_ptr<FieldDetails<Input>> details_;
};

namespace field_detail {
// The target as a function from the input to the member: a member pointer, or such a function.
template <class Value, class Input, class Target>
std::function<Value&(Input&)> Bind(Target target) {
  if constexpr (std::is_member_object_pointer_v<Target>) {
    return [target](Input& input) -> Value& { return input.*target; };
  } else {
    return std::function<Value&(Input&)>(target);
  }
}
template <class Input>
FieldDetails<Input> Placed(int row, int col, std::string_view label, FieldKind kind) {
  FieldDetails<Input> f;
  f.row = row;
  f.col = col;
  f.label = label;
  f.kind = kind;
  return f;
}
}  // namespace field_detail

// A number into a float member, or read exactly into a double one; the rule, when given, refuses
// it where it is typed.
template <class Input, class Target, class Rule = std::nullptr_t>
Field<Input> NumberField(int row, int col, std::string_view label, Target target,
                         Rule rule = nullptr) {
  using Member = std::remove_cvref_t<std::invoke_result_t<Target&, Input&>>;
  constexpr bool exact = std::is_same_v<Member, double>;
  constexpr bool ruled = !std::is_null_pointer_v<Rule>;
  FieldDetails<Input> f = field_detail::Placed<Input>(
      row, col, label, exact ? FieldKind::kExactNumber : FieldKind::kNumber);
  if constexpr (exact) {
    f.exact = field_detail::Bind<double, Input>(target);
    if constexpr (ruled) f.exactRule = TypedCheck(std::move(rule));
  } else {
    f.number = field_detail::Bind<float, Input>(target);
    if constexpr (ruled) f.rule = NumberCheck(std::move(rule));
  }
  return Field<Input>(std::move(f));
}
// Asked with its question mark, as every yes/no question of the programs is.
template <class Input, class Target>
Field<Input> YesNoField(int row, int col, std::string_view label, Target target) {
  FieldDetails<Input> f = field_detail::Placed<Input>(row, col, label, FieldKind::kYesNo);
  f.flag = field_detail::Bind<bool, Input>(target);
  f.questionMark = true;
  return Field<Input>(std::move(f));
}
template <class Input, class Target>
Field<Input> SexField(int row, int col, Target target) {
  FieldDetails<Input> f = field_detail::Placed<Input>(row, col, "SEX (M OR F) ", FieldKind::kSex);
  f.flag = field_detail::Bind<bool, Input>(target);
  return Field<Input>(std::move(f));
}
// The same into a member that names the sex by values of its own.
template <class Input, class Value, class Target>
Field<Input> SexField(int row, int col, Target target, Value male, Value female) {
  FieldDetails<Input> f = field_detail::Placed<Input>(row, col, "SEX (M OR F) ", FieldKind::kSex);
  f.choose = [member = field_detail::Bind<Value, Input>(target), male, female](Input& input, int isMale) {
    member(input) = isMale ? male : female;
  };
  return Field<Input>(std::move(f));
}
template <class Input, class Target>
Field<Input> TextField(int row, int col, std::string_view label, Target target) {
  FieldDetails<Input> f = field_detail::Placed<Input>(row, col, label, FieldKind::kText);
  f.text = field_detail::Bind<std::string, Input>(target);
  return Field<Input>(std::move(f));
}
template <class Input, class Target>
Field<Input> MenuField(int row, int col, std::string_view label, Target target, int low, int high) {
  FieldDetails<Input> f = field_detail::Placed<Input>(row, col, label, FieldKind::kMenu);
  f.choose = [number = field_detail::Bind<int, Input>(target)](Input& input, int choice) {
    number(input) = choice;
  };
  f.low = low;
  f.high = high;
  return Field<Input>(std::move(f));
}
// A menu whose entries 1, 2, ... name the values of the list, in order, kept as the value named.
template <class Input, class Value, class Target>
Field<Input> MenuField(int row, int col, std::string_view label, Target target,
                       std::initializer_list<Value> entries) {
  FieldDetails<Input> f = field_detail::Placed<Input>(row, col, label, FieldKind::kMenu);
  f.choose = [member = field_detail::Bind<Value, Input>(target),
              values = std::vector<Value>(entries)](Input& input, int choice) {
    member(input) = values[static_cast<size_t>(choice) - 1];
  };
  f.low = 1;
  f.high = static_cast<int>(entries.size());
  return Field<Input>(std::move(f));
}
// A question that asks itself at its place, writing into the input.
template <class Input>
Field<Input> OwnField(std::function<void(Session&, Input&)> ask) {
  FieldDetails<Input> f;
  f.kind = FieldKind::kOwn;
  f.ask = std::move(ask);
  return Field<Input>(std::move(f));
}

// Asks one field at its place into the input. Kinds without a typed number never refuse: they ask
// again until the answer is one they take.
template <class Input>
void AskField(Session& s, const Field<Input>& field, Input& input) {
  const FieldDetails<Input>& f = field.Details();
  if (f.before) f.before(s);
  if (!f.note.text.empty()) PrintLineAt(s, f.note.row, f.note.col, f.note.text);
  switch (f.kind) {
    case FieldKind::kNumber: {
      const float typed = AskNumber(s, f.row, f.col, f.label, f.questionMark, f.rule);
      // Nothing is divided by 1, so a number kept as typed is the very number typed.
      f.number(input) = f.divisor == 1 ? typed : typed / f.divisor;
      break;
    }
    case FieldKind::kExactNumber:
      f.exact(input) = AskTypedNumber(s, f.row, f.col, f.label, f.questionMark, f.exactRule).value;
      break;
    case FieldKind::kYesNo:
      f.flag(input) =
          IsYes(AskTextUntil(s, f.row, f.col, f.label, f.questionMark, {"Y", "N", "y", "n"}));
      break;
    case FieldKind::kSex: {
      const bool male = IsMale(AskSex(s, f.row, f.col));
      if (f.flag) {
        f.flag(input) = male;
      } else {
        f.choose(input, male ? 1 : 0);
      }
      break;
    }
    case FieldKind::kText:
      f.text(input) = AskTextAt(s, f.row, f.col, f.label, f.questionMark).text;
      break;
    case FieldKind::kMenu:
      f.choose(input, AskChoice(s, f.row, f.col, f.label, f.questionMark, f.low, f.high));
      break;
    case FieldKind::kOwn:
      f.ask(s, input);
      break;
  }
  if (f.after) f.after(s, std::as_const(input));
}

// Asks the fields in order, each that is asked on this pass, into the input.
template <class Input>
void AskFields(Session& s, std::type_identity_t<std::span<const Field<Input>>> fields, Input& input) {
  for (const Field<Input>& field : fields) {
    const FieldDetails<Input>& f = field.Details();
    if (!f.asked || f.asked(input)) {
      AskField(s, field, input);
    } else if (f.notAsked && f.number) {
      f.number(input) = *f.notAsked;
    }
  }
}

template <class Input>
struct FieldScreen {
  // The title and the lines above the questions, at the start of each pass.
  std::function<void()> draw;
  std::span<const Field<Input>> fields;
  // The confirmation's place and prompt; the question mark is added.
  int confirmRow = 0;
  int confirmCol = 5;
  std::string_view confirmText;
  // The reason the confirmed input as a whole cannot be used, or an empty text to take it. Not
  // called after "N". None takes every confirmed input.
  std::function<std::string(const Input&)> check;
  // After a refusal: true gives the screen up unconfirmed (see ConfirmedScreen::giveUp).
  std::function<bool(const Input&)> giveUp;
  // A refusal that stands under the first pass, from an earlier screen.
  std::string_view firstRefusal;
  // Where the confirmation and its answer stood on the last pass, written at every pass (see
  // ConfirmedScreen::placed); none when null.
  PlacedAnswer* placed = nullptr;
};

// The screen's loop over the input: a field not asked on a pass keeps what the input held.
template <class Input>
Confirmed AskFieldScreen(Session& s, const FieldScreen<Input>& screen, Input& input) {
  ConfirmedScreen confirmed;
  confirmed.draw = screen.draw;
  confirmed.askQuestions = [&] { AskFields(s, screen.fields, input); };
  confirmed.confirmRow = screen.confirmRow;
  confirmed.confirmCol = screen.confirmCol;
  confirmed.confirmText = screen.confirmText;
  if (screen.check) confirmed.check = [&] { return screen.check(std::as_const(input)); };
  if (screen.giveUp) confirmed.giveUp = [&] { return screen.giveUp(std::as_const(input)); };
  confirmed.firstRefusal = screen.firstRefusal;
  confirmed.placed = screen.placed;
  return AskConfirmedScreen(s, confirmed);
}

// The usual screen of a typed input and the formula that takes it: the formula's refusal is the
// screen's check, and once the screen is confirmed the input and what the formula gave for it are
// kept whole. The screen starts from the input last kept, so a field not asked keeps what it held.
template <class Input, class Values, class Formula>
Confirmed AskInputScreen(Session& s, FieldScreen<Input> screen, Input& kept,
                         std::optional<Values>& values, Formula formula) {
  Input input = kept;
  Outcome<Values> outcome;
  screen.check = [&](const Input& typed) {
    outcome = formula(typed);
    return outcome.refusal;
  };
  const Confirmed confirmed = AskFieldScreen(s, screen, input);
  if (confirmed.accepted) {
    kept = input;
    values = std::move(outcome.values);
  }
  return confirmed;
}

}  // namespace dosing
