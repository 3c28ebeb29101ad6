/*
 * Answers questions about the selected document's outlines, attachments, form fields and
 * annotations, with zero or empty text when there is no document, form data or annotation list to
 * ask.
 */
#include "facade/TTrelliq.h"

#include "document/TPDFDocument.h"
#include "document/TPDFPageTree.h"
#include "interactive/TPDFAnnots.h"
#include "interactive/TPDFForm.h"

namespace {
TPDFAnnots* PageAnnots(TPDFDocument* Doc) {
  TPDFPageTree* Tree = Doc != nullptr ? Doc->PageTree() : nullptr;
  return Tree != nullptr ? Tree->Annots() : nullptr;
}
}  // namespace

int32_t TTrelliq::OutlineCount() { return FSelDoc != nullptr ? FSelDoc->OutlineCount() : 0; }

int32_t TTrelliq::EmbeddedFileCount() { return FSelDoc != nullptr ? FSelDoc->EmbeddedFileCount() : 0; }

int32_t TTrelliq::FormFieldCount() {
  // HasFormData is asked first, so AcroForm is dereferenced only when there is form data.
  return FSelDoc != nullptr && FSelDoc->HasFormData() ? FSelDoc->AcroForm()->Count() : 0;
}

int32_t TTrelliq::AnnotationCount() {
  TPDFAnnots* Annots = PageAnnots(FSelDoc);
  return Annots != nullptr ? Annots->Count() : 0;
}

std::u16string TTrelliq::GetAnnotStrProperty(int32_t Index, int32_t Tag) {
  TPDFAnnots* Annots = PageAnnots(FSelDoc);
  if (Annots == nullptr) return {};
  // The caller's 1 becomes 0. GetStringProp gets only the tag, so the annotation must be analysed
  // first.
  Annots->AnalyseAnnot(Index - 1);
  return Annots->GetStringProp(Tag);
}
