#pragma once

#include <string>
#include <vector>

// qpdf run as an outside reference: what another tool reads in a file.

// Whether a qpdf program can be started.
bool QpdfAvailable();

// Runs qpdf with Args (no shell) and answers its standard output; ExitCode
// gets its exit status (-1 when it could not run).
std::string RunQpdf(const std::vector<std::string>& Args, int& ExitCode);

// Encrypts In into Out with the given passwords; KeyBits 40, 128 or 256,
// Options go inside the encryption options (for example "--use-aes=y").
// Object streams are left out so the file's objects stand in its text,
// unless ObjectStreams asks qpdf to make them. True when qpdf made the file
// (warnings allowed).
bool QpdfEncrypt(const std::string& In, const std::string& Out, const std::string& User, const std::string& Owner,
                 int KeyBits, const std::vector<std::string>& Options, bool ObjectStreams = false);
