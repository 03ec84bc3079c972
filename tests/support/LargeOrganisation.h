#pragma once

#include "common/db/Database.h"

namespace vdm::test {

// Organisation 1 ("ООО «Завод»") of a realistic size: `positions` positions
// (SHTAT 100...) in 20 departments (SHTAT 2..21) under the root (SHTAT 1),
// and `employees` employees (AGENTS 1000...) with one current placement each
// (VID_WORK 0). Written in one change. Used by the benchmarks and by the
// tests that need "Добавить всех сотрудников" to take a while.
void fillLargeOrganisation(db::Database& database, int employees = 10000, int positions = 500);

}  // namespace vdm::test
