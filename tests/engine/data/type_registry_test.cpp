/*
 * Checks what the type registry records about a class: its bases, its form and kind, and the
 * module it belongs to. A small family of classes, from an interface up to a wheel derived twice,
 * is registered in different ways, and the resulting TypeInfo is compared with the expected facts.
 * Each test starts from a new application and registers just what it needs, because the lists are
 * compared whole and in order. Clashing registrations must throw and leave the registry as it was.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/destroy_after.h"
#include "engine/data/core_types.h"
#include "engine/data/reflection.h"
#include "tests/support/test_app.h"

namespace registry_test {

// Derives from neither Component nor DataAsset, so the registry files it under TypeKind::Other. It
// has no Reflect and can still be registered and named as a base.
class IShape {
 public:
  virtual ~IShape() = default;
  virtual float Area() const = 0;
};

// An ordinary class that C++ could create; it counts as abstract only where a test registers it
// that way.
class Part : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<Part>& t) { t.Field("mass", &Part::mass); }
  float mass = 1;
};

// A base with settings, an interface without: both are recorded, the settings inherited.
class Wheel : public Part, public IShape {
 public:
  float Area() const override { return 3; }
  // The order of the two Base calls is the order in which the bases are listed later.
  static void Reflect(engine::TypeBuilder<Wheel>& t) { t.Base<Part>().Base<IShape>().Field("radius", &Wheel::radius); }
  float radius = 1;
};

class BigWheel : public Wheel {
 public:
  // Adds no settings, so whatever fields BigWheel reports have come down through Wheel.
  static void Reflect(engine::TypeBuilder<BigWheel>& t) { t.Base<Wheel>(); }
};

// Has no Reflect at all, which registration accepts; its bases then come from the engine alone.
class Tuning : public engine::DataAsset {};

}  // namespace registry_test

namespace {

using namespace registry_test;
using engine::TypeForm;
using engine::TypeInfo;
using engine::TypeKind;
using engine::TypeRegistry;

// Keeps the registry's own order, so comparing the result checks the order as well as the names.
std::vector<std::string> ModuleNames(const TypeRegistry& registry) {
  std::vector<std::string> names;
  for (const engine::TypeModule* m : registry.Modules()) names.push_back(m->Name());
  return names;
}

std::vector<std::string> TypeNames(const std::vector<const TypeInfo*>& types) {
  std::vector<std::string> names;
  for (const TypeInfo* t : types) names.push_back(t->FullName());
  return names;
}

class TypeRegistryFactsTest : public ::testing::Test {
 protected:
  engine::Application app{testing_support::QuietOptions()};
  // Bound from app, so it must stay declared after it.
  TypeRegistry& registry = TypeRegistry::Of(app);
};

TEST_F(TypeRegistryFactsTest, BasesAreDeclaredOnesThenTheirsThenTheEngineRoots) {
  // Only BigWheel is registered, so its bases have to be found without Wheel or Part having
  // entries of their own.
  const TypeInfo& big = registry.Register<BigWheel>("BigWheel");
  std::vector<std::string> bases;
  for (const std::type_info* b : big.Bases()) bases.push_back(engine::FullTypeName(*b));
  // Wheel is the declared base, Part and IShape are Wheel's, and the two engine classes close the
  // list.
  EXPECT_EQ(bases, (std::vector<std::string>{"registry_test::Wheel", "registry_test::Part", "registry_test::IShape",
                                             "engine::Component", "engine::Object"}));
  EXPECT_TRUE(big.DerivesFrom(typeid(IShape)));
  // A class does not count as its own base.
  EXPECT_FALSE(big.DerivesFrom(typeid(BigWheel)));
  // Declaring a base still hands down its settings.
  EXPECT_EQ(big.FieldNames(), (std::vector<std::string>{"mass", "radius"}));
  EXPECT_EQ(big.FullName(), "registry_test::BigWheel");
  EXPECT_EQ(big.Name(), "BigWheel");
  EXPECT_FALSE(big.IsAbstract());

  const TypeInfo& tuning = registry.Register<Tuning>("Tuning");
  // The two are DataAsset and Object, checked below.
  ASSERT_EQ(tuning.Bases().size(), 2u);
  EXPECT_TRUE(tuning.DerivesFrom(typeid(engine::DataAsset)));
  EXPECT_TRUE(tuning.DerivesFrom(typeid(engine::Object)));
}

TEST_F(TypeRegistryFactsTest, AbstractClassesAndInterfacesAreListedButNotNamedByFiles) {
  const TypeInfo& shape = registry.RegisterInterface<IShape>();
  const TypeInfo& part = registry.RegisterAbstract<Part>();
  EXPECT_TRUE(shape.IsInterface());
  EXPECT_TRUE(shape.IsAbstract());
  EXPECT_EQ(shape.Kind(), TypeKind::Other);
  EXPECT_EQ(part.Form(), TypeForm::Abstract);
  EXPECT_EQ(part.Kind(), TypeKind::Component);
  // Listed as abstract, so nothing is created, although the class itself could be.
  EXPECT_EQ(part.Create(), nullptr);
  // Registered without a name, a type goes by its full C++ name. Lookup by that text still finds
  // nothing, while lookup by type does.
  EXPECT_EQ(shape.Name(), "registry_test::IShape");
  EXPECT_EQ(registry.Find(shape.Name()), nullptr);
  EXPECT_EQ(registry.Find<IShape>(), &shape);
  // Part is a component, but this list holds only names that a file may use.
  EXPECT_TRUE(registry.Names(TypeKind::Component).empty());
  // Listing it the same way again does nothing; another way is a clash.
  EXPECT_EQ(&registry.RegisterInterface<IShape>(), &shape);
  EXPECT_THROW(registry.RegisterAbstract<IShape>(), std::logic_error);
  EXPECT_THROW(registry.Register<Part>("Part"), std::logic_error);
  // A listed abstract class does not stand in the way of a concrete class of its name.
  EXPECT_NO_THROW(registry.Register<Wheel>("registry_test::Part"));
}

TEST_F(TypeRegistryFactsTest, ModulesComeFromTheRegisteringSourceOrAScopeInFirstRegistrationOrder) {
  engine::RegisterCoreTypes(registry);  // registered by engine/data/core_types.cpp
  registry.Register<Wheel>("Wheel");    // registered here, below tests/
  {
    // A scope overrides the module until its block ends. Scopes nest, and leaving the inner one
    // brings back the outer one, not the source's own module.
    TypeRegistry::ModuleScope outer(registry, "garage");
    registry.RegisterInterface<IShape>();
    {
      TypeRegistry::ModuleScope inner(registry, "workshop");
      registry.Register<Tuning>("Tuning");
    }
    registry.Register<BigWheel>("BigWheel");  // back in "garage"
  }
  registry.RegisterAbstract<Part>();  // no scope any more: "tests" again

  EXPECT_EQ(registry.Find<engine::DestroyAfter>()->Module().Name(), "engine");
  EXPECT_EQ(registry.Find<Wheel>()->Module().Name(), "tests");
  // A module takes its place at its first registration, so the later return to "garage" and
  // "tests" moves neither.
  EXPECT_EQ(ModuleNames(registry), (std::vector<std::string>{"engine", "tests", "garage", "workshop"}));
  // Part was registered last of all, yet it joins the module that Wheel opened.
  EXPECT_EQ(TypeNames(registry.FindModule("tests")->Types()),
            (std::vector<std::string>{"registry_test::Wheel", "registry_test::Part"}));
  EXPECT_EQ(TypeNames(registry.FindModule("garage")->Types()),
            (std::vector<std::string>{"registry_test::IShape", "registry_test::BigWheel"}));
  // All types, module by module.
  EXPECT_EQ(TypeNames(registry.Types()),
            (std::vector<std::string>{"engine::DestroyAfter", "registry_test::Wheel", "registry_test::Part",
                                      "registry_test::IShape", "registry_test::BigWheel", "registry_test::Tuning"}));
  EXPECT_EQ(registry.FindModule("nowhere"), nullptr);
}

TEST_F(TypeRegistryFactsTest, AFailedRegistrationLeavesNoModuleOrTypeBehind) {
  registry.Register<Wheel>("Wheel");
  {
    TypeRegistry::ModuleScope scope(registry, "late");
    // The name is taken by another class, so this throws while "late" is the current module and
    // still has no types.
    EXPECT_THROW(registry.Register<BigWheel>("Wheel"), std::logic_error);
  }
  // Opening a scope is not enough to create a module, and the failed attempt must not leave an
  // empty "late" in the list.
  EXPECT_EQ(ModuleNames(registry), std::vector<std::string>{"tests"});
  EXPECT_EQ(registry.Types().size(), 1u);
}

}  // namespace
