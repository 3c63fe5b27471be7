#pragma once

// What every fuzz target shares: one Qt core application, private folders for settings and
// temporary files (in memory where the system has /dev/shm), silent message boxes, and a
// way to hand the input to a reader that takes a file name.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// Sets up the process once; call it from LLVMFuzzerInitialize.
void FuzzVorbereiten(int *argc, char ***argv);

// A path in the private folder (the same for the same name).
QString FuzzPfad(const QString &AName);

// Writes the bytes to FuzzPfad(AName) and returns that path.
QString FuzzDatei(const QString &AName, const uint8_t *AData, size_t ASize);

QByteArray FuzzLies(const QString &APfad);

// Stops the run as a finding, with the reason on stderr.
[[noreturn]] void FuzzBefund(const char *AGrund);
