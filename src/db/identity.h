#pragma once
#include <QString>

// The program's identity texts, set once at start by TF_DataModule::setStartupInfo.
struct ProgramIdentity {
  QString brandWord;        // "Quillmar"
  QString versionLabel;     // "2023V1"
  QString makerName;        // the maker's company name
  QString makerShortName;
  QString makerPhone;
  QString makerWeb;
};

ProgramIdentity& programIdentity();
