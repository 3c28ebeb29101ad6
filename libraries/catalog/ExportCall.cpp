// export-call: calls one export once on one file and prints its answer, so a
// whole call can be timed or watched as a process of its own.
//   export-call GetPDFPageCount file.pdf     prints the answer
//   export-call none file.pdf                loads the libraries, calls nothing
//   export-call --each 60 file.pdf A B ...   calls A, then B, ... on the file,
//                                            each with 60 s of CPU time; prints
//                                            "call A" before and "done A" after
//   export-call --each 60 a.pdf b.pdf -- A B  the same on each file in turn,
//                                            "file a.pdf" before its calls
//   export-call --list                       names every export
#include "libraries/catalog/ExportCallMain.h"
#include "libraries/catalog/ExportCatalog.h"

int main(int argc, char** argv) { return ExportCallMain(argc, argv, ExportCatalog()); }
