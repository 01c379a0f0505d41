/*
 * Wraps the host's imports that watch a save: the constructor starts the watch, Asked polls it,
 * and the destructor ends it, ending the program if an interruption is still pending. An unwatched
 * save calls no other import.
 */
#include "system/node/save_interruption.hpp"

// The imports node_system.js gives.
extern "C" {
int rozuduzod_node_save_begins();
int rozuduzod_node_save_interrupted();
int rozuduzod_node_save_ends();
void rozuduzod_node_save_stopped();
}

namespace rozuduzod::system::node {

SaveInterruption::SaveInterruption() : watched_(rozuduzod_node_save_begins() != 0) {}

SaveInterruption::~SaveInterruption() {
    if (watched_ && rozuduzod_node_save_ends() != 0) {
        EndProgram();
    }
}

bool SaveInterruption::Asked() const { return watched_ && rozuduzod_node_save_interrupted() != 0; }

void SaveInterruption::EndProgram() const {
    for (;;) {
        rozuduzod_node_save_stopped();  // the main thread ends the program meanwhile
    }
}

}  // namespace rozuduzod::system::node
