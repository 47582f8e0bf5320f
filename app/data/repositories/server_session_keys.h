#pragma once

namespace velmora {

namespace store {
class Box;
}

// Deletes the server session (token, account name and e-mail) from the profile's ui_state and
// compacts the box, so the token text is gone from the file itself and not only from its index:
// a profile that is set aside, or kept after sign-out, carries no usable session.
void deleteServerSessionKeys(store::Box& uiState);

}  // namespace velmora
