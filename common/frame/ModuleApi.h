#pragma once

// The functions that cross a library boundary: the exports of our modules
// and the functions of the product's outside modules (print, documents,
// staffcard) that our modules call. C linkage carries no type, so each one
// has exactly one function type here; the definitions, the stand-ins and the
// host's dlsym casts all use these types, and the static_asserts at the end
// stop a definition that drifts from its type from compiling.
//
// Dates passed to the outside modules are days since 30.12.1899 (the time of
// day as the fraction); an empty date is 0.

#include <cstdint>
#include <type_traits>

// Marks a function a library exports; everything else is hidden.
#define VDM_EXPORT extern "C" __attribute__((visibility("default")))

namespace vdm::api {

// vacplan: one run of the vacation schedules for a user and an organisation.
using CreateVacplanFormFn = void(std::int32_t user, std::int32_t org);

// orgs: one run of the organisations list; the chosen organisation comes back
// in *org. The third argument is not used.
using CreateOrgsFormFn = void(std::int32_t user, std::int32_t* org, std::int32_t unused);
// orgs: lets the user pick an organisation; the ID comes back in *org (-1
// after "Выход"). keepHostOnExit 1: "Выход" only closes the list.
using ChangeOrgFn = void(std::int32_t user, std::int32_t* org, std::int32_t keepHostOnExit);

// conthist: one run of an employee's contact history.
using HisModuleFn = void(std::int32_t user, std::int32_t org, std::int32_t* agent);

// print: prints form `form` of the product.
using PrintDocFn = void(std::int32_t user, std::int32_t org, std::int32_t form, std::int32_t doc1, std::int32_t doc2,
                        std::int32_t department, std::int32_t a7, std::int32_t a8, std::int32_t a9, std::int32_t a10,
                        std::int32_t a11);

// documents: the vacation notification and the vacation order of an employee.
using CreateUvedomOtpuskFn = void(std::int32_t user, std::int32_t org, std::int32_t agent, std::int32_t shtat,
                                  std::int32_t mainDays, double planDate);
using CreateDocVacplanFn = void(std::int32_t user, std::int32_t org, std::int32_t agent, std::int32_t shtat,
                                std::int32_t z1, std::int32_t z2, std::int32_t z3, std::int32_t z4, std::int32_t z5,
                                std::int32_t mainDays, std::int32_t extraDays, double actualDate, double extraDate);

// staffcard: opens the employee's card (*agent is not read back).
using CreateAgentFn = void(std::int32_t user, std::int32_t org, std::int32_t* agent, std::int32_t zero);

}  // namespace vdm::api

// One declaration per function, made from its type: a definition with other
// parameters is a conflicting declaration of a C function and does not compile.
extern "C" {
__attribute__((visibility("default"))) vdm::api::CreateVacplanFormFn CreateVacplanForm;
__attribute__((visibility("default"))) vdm::api::CreateOrgsFormFn CreateOrgsForm;
__attribute__((visibility("default"))) vdm::api::ChangeOrgFn ChangeOrg;
__attribute__((visibility("default"))) vdm::api::HisModuleFn HisModule;
__attribute__((visibility("default"))) vdm::api::PrintDocFn PrintDoc;
__attribute__((visibility("default"))) vdm::api::CreateUvedomOtpuskFn CreateUvedomOtpusk;
__attribute__((visibility("default"))) vdm::api::CreateDocVacplanFn CreateDocVacplan;
__attribute__((visibility("default"))) vdm::api::CreateAgentFn CreateAgent;
}

static_assert(std::is_same_v<decltype(CreateVacplanForm), vdm::api::CreateVacplanFormFn>);
static_assert(std::is_same_v<decltype(CreateOrgsForm), vdm::api::CreateOrgsFormFn>);
static_assert(std::is_same_v<decltype(ChangeOrg), vdm::api::ChangeOrgFn>);
static_assert(std::is_same_v<decltype(HisModule), vdm::api::HisModuleFn>);
static_assert(std::is_same_v<decltype(PrintDoc), vdm::api::PrintDocFn>);
static_assert(std::is_same_v<decltype(CreateUvedomOtpusk), vdm::api::CreateUvedomOtpuskFn>);
static_assert(std::is_same_v<decltype(CreateDocVacplan), vdm::api::CreateDocVacplanFn>);
static_assert(std::is_same_v<decltype(CreateAgent), vdm::api::CreateAgentFn>);
