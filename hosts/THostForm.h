#pragma once

#include "hosts/THostLayout.h"
#include "hosts/forms/TForm.h"
#include "hosts/forms/TOpenDialog.h"

#include <map>
#include <string>

// The one window of a test host: the file-name field Edit1, Button1 that picks
// a file, the export buttons of its layout and the answer field Edit2.
class THostForm {
public:
  explicit THostForm(const THostLayout& Layout);
  THostForm(const THostForm&) = delete;
  THostForm& operator=(const THostForm&) = delete;

  TForm& Form() { return FForm; }
  TEdit& Edit1() { return *FEdit1; }
  TEdit& Edit2() { return *FEdit2; }
  TButton& Button1() { return *FButton1; }
  TOpenDialog& OpenDialog1() { return FOpenDialog1; }
  // A control by its name; throws std::out_of_range for an unknown name.
  TButton& Button(const std::string& Name) { return *FButtons.at(Name); }
  TLabel& Label(const std::string& Name) { return *FLabels.at(Name); }

  void Button1Click();

private:
  void AskClick(const THostLayout::TButtonSpec& Spec);

  THostLayout FLayout;
  TForm FForm;
  TEdit* FEdit1;
  TEdit* FEdit2;
  TButton* FButton1;
  TOpenDialog FOpenDialog1;
  std::map<std::string, TButton*> FButtons;
  std::map<std::string, TLabel*> FLabels;
};
