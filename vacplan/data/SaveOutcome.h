#pragma once

namespace vdm::vacplan {

// How the save of a record that an editor loaded ended, when it did not throw.
enum class SaveOutcome {
    Saved,
    // Another user changed the record after the editor loaded it: nothing was
    // written, so that neither change silently undoes the other.
    ChangedMeanwhile,
};

}  // namespace vdm::vacplan
