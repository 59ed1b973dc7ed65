#pragma once
#include <QHash>
#include <QString>
#include <functional>

class TF_DataModule;

// The starting rows of the tables that have them, keyed by table name.  The schema
// builder runs a table's seed routine right after it creates the table, on the
// account set's connection, inside the caller's transaction.
using SeedRoutine = std::function<void(TF_DataModule&)>;
const QHash<QString, SeedRoutine>& seedRoutines();
