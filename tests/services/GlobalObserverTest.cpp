/*
 * Sends typed messages to registered listeners and checks who hears them, in what order and for
 * how long. The tests register lambdas or a member function, send through GlobalObserver or
 * through the message type itself, then compare `heard`, the list the listeners append to. Both
 * routes reach the same listeners, so a test may register by one and send by the other. Listeners
 * capture the test object and its locals by reference, so they must not be called once the test
 * has ended.
 */
#include "services/GlobalObserver.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ServicesFixture.h"

namespace {

using Brindle::GlobalObserver;

struct CountryFound : Brindle::Observing::BasicObservable<CountryFound> {
  std::string country = "us";
  bool* disposed = nullptr;
  // NotifyObservers() without arguments builds its message itself, out of the test's reach, so the
  // default constructor takes the flag's address from this static. The constructor with a country
  // leaves `disposed` null and Dispose then writes nothing.
  static bool* nextDisposed;
  CountryFound() : disposed(nextDisposed) {}
  explicit CountryFound(std::string c) : country(std::move(c)) {}
  void Dispose() override {
    if (disposed != nullptr) *disposed = true;
  }
};
bool* CountryFound::nextDisposed = nullptr;

struct ConsentChanged : Brindle::Observing::Observable {
  bool given = false;
};

class GlobalObserverTest : public testing_support::ServicesTest {
 public:
  void OnCountry(const CountryFound& message) { heard.push_back("member " + message.country); }
  // Inside a TEST_F body `this` points to a class derived from the fixture. This gives the
  // fixture's own pointer type, matching the class in &GlobalObserverTest::OnCountry.
  GlobalObserverTest* Self() { return this; }

 protected:
  std::vector<std::string> heard;
};

TEST_F(GlobalObserverTest, ListenersHearOnlyTheirMessageType) {
  GlobalObserver::AddObserver<CountryFound>(
      [&](const CountryFound& m) { heard.push_back("country " + m.country); });
  GlobalObserver::AddObserver<ConsentChanged>(
      [&](const ConsentChanged& m) { heard.push_back(m.given ? "consent" : "no consent"); });
  GlobalObserver::NotifyObservers(CountryFound("de"));
  ConsentChanged consent;
  consent.given = true;
  GlobalObserver::NotifyObservers(consent);
  EXPECT_EQ(heard, (std::vector<std::string>{"country de", "consent"}));
}

TEST_F(GlobalObserverTest, AListenerRemovedDuringASendIsNotCalledAgain) {
  // Declared first so the first listener can capture it by reference; it is filled in below,
  // before the first send reads it. That send had both listeners registered, yet the second is
  // skipped because the first removes it in time.
  host::Subscription second;
  GlobalObserver::AddObserver<CountryFound>([&](const CountryFound&) {
    heard.push_back("first");
    GlobalObserver::RemoveObserver<CountryFound>(second);
  });
  second = GlobalObserver::AddObserver<CountryFound>(
      [&](const CountryFound&) { heard.push_back("second"); });
  CountryFound::NotifyObservers(CountryFound("fr"));
  CountryFound::NotifyObservers(CountryFound("fr"));
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "first"}));
}

TEST_F(GlobalObserverTest, AMemberListenerIsRemovedByNamingItAgain) {
  GlobalObserver::AddObserver(Self(), &GlobalObserverTest::OnCountry);
  CountryFound::NotifyObservers(CountryFound("it"));
  EXPECT_TRUE(GlobalObserver::RemoveObserver(Self(), &GlobalObserverTest::OnCountry));
  CountryFound::NotifyObservers(CountryFound("it"));
  EXPECT_EQ(heard, (std::vector<std::string>{"member it"}));
}

TEST_F(GlobalObserverTest, ADefaultMessageIsSentAndDisposedEvenWhenAListenerThrows) {
  bool disposed = false;
  CountryFound::nextDisposed = &disposed;
  const host::Subscription listener = CountryFound::AddObserver([&](const CountryFound& m) {
    heard.push_back(m.country);
    throw std::runtime_error("listener broke");
  });
  EXPECT_THROW(CountryFound::NotifyObservers(), std::runtime_error);
  // Cleared before the local flag goes out of scope, or a later default-built message would write
  // through a dangling pointer.
  CountryFound::nextDisposed = nullptr;
  EXPECT_TRUE(disposed);
  EXPECT_EQ(heard, (std::vector<std::string>{"us"}));
  EXPECT_TRUE(CountryFound::RemoveObserver(listener));
}

TEST_F(GlobalObserverTest, EveryEngineStartsWithNoListeners) {
  GlobalObserver::AddObserver<CountryFound>([&](const CountryFound&) { heard.push_back("old"); });
  // The services were built on the engine, so they go first. The replacement engine runs without a
  // service layer, which sending does not need.
  services.reset();
  engine.reset();
  engine = std::make_unique<host::Engine>(Config(), host::HeadlessBackends());
  GlobalObserver::NotifyObservers(CountryFound("nl"));
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(host::Messages().ListenerCount<CountryFound>(), 0u);
}

}  // namespace
