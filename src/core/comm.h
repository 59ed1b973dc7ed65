#pragma once
// The business core in one include: login state and settings, rights, codes and document
// numbers, the operation log and the sanitisers, display formats and amounts in capitals,
// lookups and default choices, running balances and contracts, small shared routines.
#include "core/balances.h"
#include "core/errors.h"
#include "core/formats.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/rights.h"
#include "core/rounding.h"
#include "core/smallroutines.h"
