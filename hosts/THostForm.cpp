/*
 * Builds the window from a layout and wires its buttons: picking a file fills Edit1, and an export
 * button passes that text to its Ask function and shows the answer in Edit2.
 */
#include "hosts/THostForm.h"

namespace {
constexpr int ButtonWidth = 129;
constexpr int ButtonHeight = 25;
} // namespace

THostForm::THostForm(const THostLayout& Layout)
    : FLayout(Layout), FForm(Layout.Window, Layout.Caption()), FEdit1(&FForm.AddEdit({16, 16, 489, 21})),
      FEdit2(nullptr), FButton1(&FForm.AddButton({16, 48, ButtonWidth, ButtonHeight}, "load a file ...")) {
  FButton1->OnClick = [this] { Button1Click(); };
  FEdit2 = &FForm.AddEdit({288, 48, 217, 21});
  for (const auto& label : FLayout.Labels)
    FLabels[label.Name] = &FForm.AddLabel(label.Bounds, label.Caption, label.Font);
  for (const auto& spec : FLayout.Buttons) {
    TButton& button = FForm.AddButton({spec.Left, spec.Top, ButtonWidth, ButtonHeight}, spec.Caption);
    if (!spec.Hint.empty())
      button.SetHint(spec.Hint);
    // spec lives in FLayout, the form's own copy, so the captured reference outlives the
    // constructor's argument.
    button.OnClick = [this, &spec] { AskClick(spec); };
    FButtons[spec.Name] = &button;
  }
}

void THostForm::Button1Click() {
  // A cancelled dialog leaves the old name.
  if (FOpenDialog1.Execute())
    FEdit1->SetText(FOpenDialog1.FileName);
}

void THostForm::AskClick(const THostLayout::TButtonSpec& Spec) { FEdit2->SetText(Spec.Ask(FEdit1->Text())); }
