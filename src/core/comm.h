#pragma once
// The business core in one include: login state and settings, rights, codes and document
// numbers, the operation log and the sanitisers, display formats and amounts in capitals,
// lookups and default choices, running balances and contracts, small shared routines;
// the engine of the books: goods ledger, FIFO layers, stock checks, postings and checks of
// documents, cancelling checks, receipts and payments, member bonuses.
#include "core/balances.h"
#include "core/cancelcheck.h"
#include "core/doccheck.h"
#include "core/errors.h"
#include "core/fifo.h"
#include "core/formats.h"
#include "core/goodsledger.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/memberbonus.h"
#include "core/moneyposting.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/purchaseposting.h"
#include "core/rights.h"
#include "core/rounding.h"
#include "core/salesposting.h"
#include "core/smallroutines.h"
#include "core/stockcheck.h"
