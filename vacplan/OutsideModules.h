#pragma once

// Functions of other libraries of the product that the vacation-schedule
// module calls. They are bound when the module is loaded: the module cannot
// be loaded without liborgs, libprint, libdocuments and libstaffcard.

#include <cstdint>

extern "C" {
// liborgs: lets the user pick an organisation; the ID comes back in *org
// (-1 after "Выход", unchanged when the window was closed another way).
void ChangeOrg(std::int32_t user, std::int32_t* org, std::int32_t keepHostOnExit);

// libprint: prints a form of the product.
void PrintDoc(std::int32_t user, std::int32_t org, std::int32_t form, std::int32_t doc1, std::int32_t doc2,
              std::int32_t department, std::int32_t a7, std::int32_t a8, std::int32_t a9, std::int32_t a10,
              std::int32_t a11);

// libdocuments: a vacation notification and a vacation order of an employee.
// Dates are days since 30.12.1899.
void CreateUvedomOtpusk(std::int32_t user, std::int32_t org, std::int32_t agent, std::int32_t shtat,
                        std::int32_t mainDays, double planDate);
void CreateDocVacplan(std::int32_t user, std::int32_t org, std::int32_t agent, std::int32_t shtat, std::int32_t z1,
                      std::int32_t z2, std::int32_t z3, std::int32_t z4, std::int32_t z5, std::int32_t mainDays,
                      std::int32_t extraDays, double actualDate, double extraDate);

// libstaffcard: opens the employee's card.
void CreateAgent(std::int32_t user, std::int32_t org, std::int32_t* agent, std::int32_t zero);
}
