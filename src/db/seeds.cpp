#include "db/seeds.h"

const QHash<QString, SeedRoutine>& seedRoutines() {
  static const QHash<QString, SeedRoutine> routines;
  return routines;
}
