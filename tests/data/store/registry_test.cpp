/*
 * Checks how the type registry turns type ids into the type bytes that mark stored values, and
 * which adapter it picks for a value. A throwaway record type with an adapter of a chosen id lets
 * the tests add custom entries next to the built-in ones. A helper turns a refused registration
 * into its message, so accepted and refused ids can be compared in the same way.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/data/store/builtin_adapters.h"
#include "app/data/store/cask_error.h"
#include "app/data/store/type_registry.h"
#include "tests/data/store/store_test_support.h"

namespace velmora::store {
namespace {

struct Thing : Record {};

class ThingAdapter : public RecordAdapter<Thing> {
 public:
  explicit ThingAdapter(int id) : id_(id) {}
  int typeId() const override { return id_; }
  void writeRecord(ByteWriter&, const Thing&) const override {}
  std::shared_ptr<const Thing> readRecord(ByteReader&) const override { return std::make_shared<Thing>(); }

 private:
  int id_;
};

// Gives the message of the CaskError a refused registration throws. An accepted adapter stays in
// the registry, so the order of calls on one registry matters.
std::string registrationError(TypeRegistry& registry, int typeId) {
  try {
    registry.registerAdapter<Thing>(std::make_shared<ThingAdapter>(typeId));
  } catch (const CaskError& error) {
    return error.message();
  }
  return "";
}

TEST(TypeRegistryTest, BuiltInsComeFirstInTheirOrder) {
  TypeRegistry registry;
  EXPECT_NE(dynamic_cast<const DateTimeAdapter*>(registry.findAdapterById(18)->adapter.get()), nullptr);
  EXPECT_NE(dynamic_cast<const PlainDateTimeAdapter*>(registry.findAdapterById(16)->adapter.get()), nullptr);
  EXPECT_NE(dynamic_cast<const BigIntAdapter*>(registry.findAdapterById(17)->adapter.get()), nullptr);
  EXPECT_EQ(registry.findAdapterForValue(DateTime{})->typeByte, 18);
  // The exact type wins over the earlier entry that accepts it as a base.
  EXPECT_EQ(registry.findAdapterForValue(PlainDateTime(0))->typeByte, 16);
  // An unknown type byte gives null rather than an exception.
  EXPECT_EQ(registry.findAdapterById(35), nullptr);
}

TEST(TypeRegistryTest, TypeIdsOutsideTheRangeAndDuplicatesAreRefused) {
  TypeRegistry registry;
  EXPECT_EQ(registrationError(registry, 0), "");
  EXPECT_EQ(registrationError(registry, 223), "");
  // Custom ids are shifted by 32: id 0 becomes byte 32 and id 223 becomes 255, the largest value a
  // byte holds, so 224 would no longer fit.
  EXPECT_EQ(registry.findAdapterById(32)->typeByte, 32);
  EXPECT_EQ(registry.findAdapterById(255)->typeByte, 255);
  EXPECT_EQ(registrationError(registry, 224), "TypeId 224 not allowed.");
  EXPECT_EQ(registrationError(registry, -1), "TypeId -1 not allowed.");
  // Id 0 lies in the range but was taken by the first registration above.
  EXPECT_EQ(registrationError(registry, 0), "There is already a TypeAdapter for typeId 0.");
  // Ids 0 and 223 both accept a Thing by now; the one registered first wins, with byte 0 + 32.
  EXPECT_EQ(registry.findAdapterForValue(Value(std::make_shared<Thing>()))->typeByte, 32);
}

TEST(TypeRegistryTest, AnAdapterForEveryValueIsRegisteredWithAWarning) {
  TypeRegistry registry;
  ::testing::internal::CaptureStdout();
  registry.registerAdapter<Value>(std::make_shared<ThingAdapter>(5));
  EXPECT_THAT(::testing::internal::GetCapturedStdout(), ::testing::HasSubstr("every"));
  // The warning does not stop the registration: id 5 is found under byte 5 + 32 = 37.
  EXPECT_EQ(registry.findAdapterForValue(Value(std::make_shared<Thing>()))->typeByte, 37);
}

}  // namespace
}  // namespace velmora::store
