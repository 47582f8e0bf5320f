#pragma once

namespace velmora {

// The window asked to exit and the application agreed: the quit of the event loop that follows
// ends the process early (endProcessAfterQuit).
void markExitAllowed();

// Called when the event loop quits. After an allowed exit it ends the process as soon as Qt
// starts tearing its application object down. That teardown waits for threads the program no
// longer needs: a name lookup that an abandoned request left running (a resolver that does not
// answer holds it for seconds) and the shared thread pool. By then the window and its views
// are gone, and with them every write they make on the way out; what is left is to close the
// profile's boxes, which puts every write on the disk, and to end with the runner's code 0.
// Without an allowed exit (a test's event loop, say) it does nothing.
void endProcessAfterQuit();

}  // namespace velmora
