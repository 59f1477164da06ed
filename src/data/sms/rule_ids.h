#pragma once
// The id a new contact rule is saved under, shared by the contact-rule editor and the message editor's
// "Remember": the same mention in any letter case always lands on the same record, so a rule written twice
// for one contact replaces itself instead of doubling.

#include "data/store/data_set.h"

#include <QString>

namespace elmaro {

// stableUuid of "rule:" and the trimmed mention in lower case; a random id for an empty mention, and also
// when a live rule already holds that stable id under another mention (a rule whose mention was changed
// later), so that rule is never overwritten by a stranger.
QString newRuleSyncId(const DataSet& set, const QString& mention);

} // namespace elmaro
