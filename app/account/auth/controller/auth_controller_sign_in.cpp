// The sign-in, sign-up and profile-connect flows of AuthController.
#include <QPointer>
#include <algorithm>
#include <filesystem>
#include <utility>

#include "app/account/auth/controller/auth_controller.h"
#include "app/account/auth/controller/error_text.h"
#include "app/account/local/local_accounts.h"
#include "app/data/password/account_email.h"
#include "app/data/password/auth_error.h"
#include "app/platform/unicode_text.h"
#include "app/data/accounts/account_store.h"
#include "app/platform/log_file.h"
#include "app/platform/log_text.h"
#include "app/model/service/service_settings.h"
#include "app/model/session/server_session.h"
#include "app/model/service/sync_server_error.h"

namespace velmora {

namespace {

constexpr const char* kNeedsInternet = "No connection. Signing in needs the internet.";
constexpr const char* kEmailTakenOnServer =
    "This email already belongs to another account on the server. Use a different one or sign in instead.";

// The lambda owns its strings, because the call runs only after connectToServer's health check,
// when the caller's values could be gone.
ServerCall loginCall(std::string email, std::string password) {
  return [email = std::move(email), password = std::move(password)](SyncServerClient& client) {
    return postLogin(client, email, password);
  };
}

ServerCall registerCall(std::string name, std::string email, std::string password, std::string termsVersion) {
  return [=](SyncServerClient& client) { return postRegister(client, name, email, password, termsVersion); };
}

// The outcome of one server call, kept apart so the flow can act on it outside the catch blocks
// (a coroutine may not wait inside them).
struct CallOutcome {
  // After the try block just one of the three is set. In connectToServer, an answer whose adoption
  // throws gets the unexpected error as well.
  std::optional<AuthTokenResult> answer{};
  std::optional<SyncServerError> refused{};
  std::exception_ptr unexpected{};
};

}  // namespace

// The status stays, so a failed attempt leaves the user on the screen they were on.
void AuthController::failWith(std::string error) { setState(state().copyWith({.busy = false, .error = std::move(error)})); }

// Needs a reachable server even for a local account. An identifier with '@' is tried on the server
// first, and its answer either finishes the sign-in, ends it with an error, or hands over to the
// local hash. A name without '@' goes straight to the local hash.
QCoro::Task<bool> AuthController::signIn(std::string identifier, std::string password, bool staySignedIn) {
  QPointer<AuthController> self(this);
  std::unique_ptr<SyncServerClient> client = co_await isServerReachable();
  if (self.isNull()) co_return false;
  if (!client) {
    failWith(kNeedsInternet);
    co_return false;
  }

  if (identifier.find('@') != std::string::npos) {
    setState(state().copyWith({.busy = true, .clearError = true}));
    CallOutcome login;
    try {
      std::string email = trimWhiteSpace(identifier);
      login.answer = co_await postLogin(*client, std::move(email), password);
    } catch (const SyncServerError& error) {
      login.refused = error;
    } catch (...) {
      login.unexpected = std::current_exception();
    }
    if (self.isNull()) co_return false;

    // The outcome is handled in the order answer, unexpected error, refusal, so past the first two
    // the refusal must be set.
    if (login.answer) {
      bool finished = false;
      std::exception_ptr failure;
      // finishServerSignIn lets storage errors through; caught here, they become the state's error
      // and busy ends.
      try {
        finished = co_await finishServerSignIn(std::move(*login.answer), password, staySignedIn);
      } catch (...) {
        failure = std::current_exception();
      }
      if (self.isNull()) co_return false;
      if (!failure) co_return finished;
      failWith(unexpectedErrorText(failure));
      co_return false;
    }
    if (login.unexpected) {
      failWith(unexpectedErrorText(login.unexpected));
      co_return false;
    }
    const std::string message = login.refused->message();
    // The refusal is recognised by its text alone, in either case: "Wrong password" goes on to the
    // local check, while a message without "wrong" is shown and ends the attempt. Changed server
    // wording would close the local way in.
    if (toLowerCase(message).find("wrong") == std::string::npos) {
      failWith(message);
      co_return false;
    }
    std::vector<Account> known;
    try {
      known = accountStore().listAccounts();
    } catch (...) {
      failWith(unexpectedErrorText(std::current_exception()));
      co_return false;
    }
    const std::string email = normalizeAccountEmail(identifier);
    // For an address with no local entry there is no hash to ask, so the server's own message is
    // shown.
    if (std::none_of(known.begin(), known.end(),
                     [&](const Account& account) { return toLowerCase(account.email()) == email; })) {
      failWith(message);
      co_return false;
    }
    setState(state().copyWith({.busy = false}));
  }

  const AccountStore& store = accountStore();
  // The lambda may borrow the parameters, because the step runs before runLocalSignIn returns. On
  // failure the error is already in the state.
  if (!runLocalSignIn([&] { return checkLocalPassword(store, identifier, password, staySignedIn); })) {
    co_return false;
  }
  // Set by the successful local step. It is copied because the waits below may see the state
  // replaced.
  const Account account = *state().account;
  if (state().status == AuthStatus::needsEmailConfirmation) {
    co_await requestCodeAfterSignIn(account);
    co_return true;
  }

  // Signed in by the local hash: try to give the profile its server session, quietly.
  if (account.email().empty()) co_return true;
  const std::unique_ptr<SyncServerClient> again = co_await isServerReachable();
  // Opening the profile has rebuilt the session, so this reads the keys of the new one. A token
  // already there needs no login, and without a server the local sign-in still stands.
  if (self.isNull() || !again || session().keys().token) co_return true;
  // Each call is named before its co_await: GCC 12 mishandles temporaries in a co_await's arguments.
  ServerCall registration = registerCall(account.name(), account.email(), password, "");
  const std::optional<std::string> registered = co_await connectToServer(std::move(registration));
  if (self.isNull()) co_return true;
  // Text here means that registering was refused or failed, for instance because the address
  // already exists, so a login is tried. With no text there is nothing more to do.
  if (registered) {
    ServerCall login = loginCall(account.email(), password);
    // The result is dropped on purpose: the user is signed in locally whatever the server says.
    static_cast<void>(co_await connectToServer(std::move(login)));
  }
  co_return true;
}

// The local account comes first and alone decides the result. Once it exists, server trouble shows
// at most as an error in the state, and the return stays true.
QCoro::Task<bool> AuthController::signUp(std::string email, std::string name, std::string password,
                                         bool staySignedIn) {
  QPointer<AuthController> self(this);
  const AccountStore& store = accountStore();
  if (!runLocalSignIn([&] { return createLocalAccount(store, email, name, password, staySignedIn); })) {
    co_return false;
  }
  ServerCall registration = registerCall(name, email, password, "1.1");
  const std::optional<std::string> registered = co_await connectToServer(std::move(registration));
  if (self.isNull()) co_return true;
  // A refused registration may concern the user's own server account, so the same password is
  // tried as a login. Only when both fail is the address reported as taken.
  if (registered) {
    ServerCall login = loginCall(email, password);
    const std::optional<std::string> loggedIn = co_await connectToServer(std::move(login));
    if (self.isNull()) co_return true;
    if (loggedIn) setState(state().copyWith({.error = kEmailTakenOnServer}));
  }
  // Read anew after the waits, since the code may have been confirmed or the account signed out
  // meanwhile.
  if (state().account && !state().account->emailConfirmed()) {
    Account waiting = *state().account;
    co_await requestCodeAfterSignIn(std::move(waiting));
  }
  co_return true;
}

// Runs without any wait: the step, the account list, the storage, then the state. AuthError
// carries a text meant for the user; other errors are turned into one. Either way busy ends.
bool AuthController::runLocalSignIn(const std::function<Account()>& step) {
  setState(state().copyWith({.busy = true, .clearError = true}));
  try {
    const Account account = step();
    // Listed before the profile opens, so an unreadable accounts file fails while no new storage
    // has been opened.
    std::vector<Account> accounts = accountStore().listAccounts();
    if (account.emailConfirmed()) {
      openAccountProfile(account.id());
      setState(state().copyWith(
          {.status = AuthStatus::signedIn, .account = account, .accounts = std::move(accounts), .busy = false}));
    } else {
      setState(state().copyWith({.status = AuthStatus::needsEmailConfirmation,
                                 .account = account,
                                 .accounts = std::move(accounts),
                                 .busy = false}));
    }
    return true;
  } catch (const AuthError& error) {
    failWith(error.message());
  } catch (...) {
    failWith(unexpectedErrorText(std::current_exception()));
  }
  return false;
}

// Writes the local entry and session file first, then opens the profile or asks for the code.
// Errors are not caught here; signIn turns them into the state's error.
QCoro::Task<bool> AuthController::finishServerSignIn(AuthTokenResult answer, std::string password,
                                                     bool staySignedIn) {
  const AccountStore& store = accountStore();
  // E-mail and name come from the server's answer, not from what was typed. The password is the
  // one the server has just accepted.
  const Account account =
      store.upsertAccountWithPassword(answer.userText("email"), answer.userText("name"), password, staySignedIn);
  if (staySignedIn) {
    store.saveSessionNow(account.id());
  } else {
    // A file left by an earlier sign-in would otherwise open that session at the next start.
    store.deleteSessionFile();
  }
  if (account.emailConfirmed()) {
    openAccountProfile(account.id());
    // The controller of the generation that the open just built stores the session in the profile.
    session().adoptSession(account.email(), account.name(), answer.token);
    setState(state().copyWith({.status = AuthStatus::signedIn,
                               .account = account,
                               .accounts = store.listAccounts(),
                               .busy = false,
                               .clearError = true}));
    co_return true;
  }
  // The profile connects at a later sign-in; this token is not kept.
  setState(state().copyWith({.status = AuthStatus::needsEmailConfirmation,
                             .account = account,
                             .accounts = store.listAccounts(),
                             .busy = false,
                             .clearError = true}));
  // Requested after the state is set, so the code screen does not wait for the request.
  co_await requestCodeAfterSignIn(account);
  co_return true;
}

// Takes the call by value, which keeps its captured strings alive across the waits. None does not
// prove a connection, since an unhealthy server gives none too; callers must not read it as "token
// stored".
QCoro::Task<std::optional<std::string>> AuthController::connectToServer(ServerCall call) {
  QPointer<AuthController> self(this);
  const ServiceSettings& settings = container().read(serviceSettingsProvider);
  SyncServerClient client(session().keys().serverUrl, std::nullopt, settings.syncLimits);
  const bool healthy = co_await client.checkHealth();
  if (self.isNull() || !healthy) co_return std::nullopt;

  CallOutcome outcome;
  try {
    outcome.answer = co_await call(client);
  } catch (const SyncServerError& error) {
    outcome.refused = error;
  } catch (...) {
    outcome.unexpected = std::current_exception();
  }
  if (self.isNull()) co_return std::nullopt;
  if (outcome.answer) {
    try {
      // Read only now, after the waits, so the token goes to the session in use at this moment.
      session().adoptSession(outcome.answer->userText("email"), outcome.answer->userText("name"),
                                    outcome.answer->token);
      const AccountStore& store = accountStore();
      // Only an existing file is rewritten. A user who did not choose to stay signed in has none
      // and does not gain one by connecting.
      if (state().account && std::filesystem::exists(store.sessionFilePath())) {
        store.saveSessionNow(state().account->id());
      }
      co_return std::nullopt;
    } catch (...) {
      outcome.unexpected = std::current_exception();
    }
  }
  // Reached with a refusal or an unexpected error, the latter also when adopting the session threw
  // after a good answer.
  const std::string message =
      outcome.refused ? outcome.refused->message() : unexpectedErrorText(outcome.unexpected);
  logInfo("Server-Anmeldung abgelehnt: " + logExcerpt(message));
  co_return message;
}

// Tries a login first and registers only if that fails, so an existing server account is used
// before a new one is made.
QCoro::Task<std::optional<std::string>> AuthController::connectProfile(std::string password) {
  QPointer<AuthController> self(this);
  if (!state().account) co_return std::string("Not signed in.");
  const Account account = *state().account;
  if (account.email().empty()) co_return std::string("This profile has no email address, so it cannot be connected.");
  const std::unique_ptr<SyncServerClient> reachable = co_await isServerReachable();
  if (self.isNull()) co_return std::nullopt;
  if (!reachable) co_return std::string("No server reachable.");

  ServerCall login = loginCall(account.email(), password);
  const std::optional<std::string> loginError = co_await connectToServer(std::move(login));
  if (self.isNull()) co_return std::nullopt;
  // The local hash stays what the user last set here: a password the server takes only
  // connects, it never becomes this computer's password behind the user's back.
  if (!loginError) co_return std::nullopt;
  ServerCall registration = registerCall(account.name(), account.email(), password, "");
  const std::optional<std::string> registerError = co_await connectToServer(std::move(registration));
  if (!registerError) co_return std::nullopt;
  // When both fail, the login's text is returned, as registering was only the fallback.
  co_return loginError;
}

}  // namespace velmora
