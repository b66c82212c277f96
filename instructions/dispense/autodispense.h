#pragma once
// The automatic dispense pass a trader's tool runs: every approved instruction and bank inquiry
// that waits is sent to "svc_insdispense" for the back office to choose its trader; the pass
// ends early once another trader has started a later one.

namespace instructions {

// Nothing for 0 or less, or for a trader who is not online on his trading terminal.
void AutoDispense(int OperatorNo);

}  // namespace instructions
