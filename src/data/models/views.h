#pragma once
// Every typed view of a record, for code that reads several kinds.

#include "data/models/budget.h"
#include "data/models/category.h"
#include "data/models/contact_rule.h"
#include "data/models/debt.h"
#include "data/models/debt_payment.h"
#include "data/models/goal.h"
#include "data/models/goal_contribution.h"
#include "data/models/message_source.h"
#include "data/models/money_event.h"
#include "data/models/pending_message.h"
#include "data/models/person.h"
#include "data/models/prefs.h"
#include "data/models/recurring.h"
#include "data/models/transfer.h"
#include "data/models/txn.h"
#include "data/models/wallet.h"
