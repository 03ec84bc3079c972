// The DaData answer: any body maps to its kind and rows, and every row to the
// values of an organisation's card.

#include "fuzz/FuzzInput.h"
#include "orgs/data/DaDataAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vdm::orgs;
    const PartyAnswer answer = parsePartyAnswer(vdm::fuzz::bytesOf(data, size));
    QStringList shortened;
    for (const vdm::db::Row& row : answer.parties) {
        for (const CardValue& value : partyValuesForCard(row)) {
            if (!value.shortened.isEmpty()) shortened << value.shortened;
        }
    }
    shortenedValuesMessage(shortened);
    return 0;
}
