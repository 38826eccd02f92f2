/*
 * Checks type queries against a small class family whose members are registered in three modules.
 * The classes declare their bases through Reflect, the fixture registers them in a deliberate
 * order, and the tests compare the full names the queries return. Queries about concrete types
 * stay within one module, while queries about children span the registry. The last test asks live
 * objects for their type instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/data/reflection.h"
#include "kit/ext/orv_object_ext.h"
#include "kit/ext/orv_type_ext.h"
#include "tests/support/test_app.h"

namespace ext_test {

class INamed {
 public:
  virtual ~INamed() = default;
  virtual std::string GetName() const = 0;
};

// Inherited virtually, as BaseTarget does with this class, so that a target holds a single INamed
// part.
class IScored : public virtual INamed {
 public:
  virtual int Score() const = 0;
  // Tells the registry about the base. The C++ inheritance alone is not visible to it, so the two
  // must be kept in step.
  static void Reflect(engine::TypeBuilder<IScored>& t) { t.Base<INamed>(); }
};

// Leaves Score unimplemented and is therefore abstract: it can be a base in the queries but must
// not show up among the concrete types.
class BaseTarget : public engine::Component, public virtual IScored {
 public:
  std::string GetName() const override { return "target"; }
  static void Reflect(engine::TypeBuilder<BaseTarget>& t) { t.Base<IScored>(); }
};

class Bumper : public BaseTarget {
 public:
  int Score() const override { return 10; }
  static void Reflect(engine::TypeBuilder<Bumper>& t) { t.Base<BaseTarget>(); }
};

class Spinner : public BaseTarget {
 public:
  int Score() const override { return 5; }
  static void Reflect(engine::TypeBuilder<Spinner>& t) { t.Base<BaseTarget>(); }
};

// Implements INamed directly and not through IScored, so it separates the children of the two
// interfaces.
class Plain : public engine::Component, public INamed {
 public:
  std::string GetName() const override { return "plain"; }
  static void Reflect(engine::TypeBuilder<Plain>& t) { t.Base<INamed>(); }
};

// Has no usable constructor and no bases, and is registered as abstract. It serves to show that
// such a type still identifies its module.
class Helpers {
 public:
  Helpers() = delete;
  static int Twice(int v) { return 2 * v; }
};

// A concrete type that is no component, so it appears among the concrete types and the children of
// Object but not under Component.
class Config : public engine::DataAsset {};

class ExtraBumper : public Bumper {
 public:
  static void Reflect(engine::TypeBuilder<ExtraBumper>& t) { t.Base<Bumper>(); }
};

// Left out of the fixture on purpose: the laziness test registers it after asking for the children
// of Bumper.
class MegaBumper : public Bumper {
 public:
  static void Reflect(engine::TypeBuilder<MegaBumper>& t) { t.Base<Bumper>(); }
};

}  // namespace ext_test

namespace {

using namespace ext_test;
using engine::TypeInfo;
using engine::TypeRegistry;

// Names of a range of types, for readable comparisons.
template <class Range>
std::vector<std::string> NamesOf(Range&& types) {
  // Walks the range once, so a lazy range does its work here and not where it was created.
  std::vector<std::string> names;
  for (const TypeInfo* t : types) names.push_back(t->FullName());
  return names;
}

// Three modules: "engine" (Component), this file's "tests", and "extra", registered
// interleaved so that the module order shows.
class OrvTypeExtTest : public ::testing::Test {
 protected:
  engine::Application app{testing_support::QuietOptions()};
  // Refers to the registry of app, so app has to be declared first.
  TypeRegistry& registry = TypeRegistry::Of(app);

  OrvTypeExtTest() {
    {
      // Registrations go to the named module while this object lives. The braces end it, and later
      // ones fall back to the module of the tests.
      TypeRegistry::ModuleScope engineModule(registry, "engine");
      registry.RegisterAbstract<engine::Component>();
    }
    registry.RegisterInterface<INamed>();
    {
      // Placed between INamed and IScored, so plain registration order would list ExtraBumper
      // before most of the test types. The expected lists have it last.
      TypeRegistry::ModuleScope extra(registry, "extra");
      registry.Register<ExtraBumper>("ExtraBumper");
    }
    registry.RegisterInterface<IScored>();
    registry.RegisterAbstract<BaseTarget>();
    registry.Register<Bumper>("Bumper");
    registry.Register<Spinner>("Spinner");
    registry.Register<Plain>("Plain");
    registry.RegisterAbstract<Helpers>();
    registry.Register<Config>("Config");
  }

  template <class T>
  const TypeInfo& Info() {
    // Dereferences the lookup without a check, so it may be used only for types the fixture has
    // registered.
    return *registry.Find<T>();
  }
};

TEST_F(OrvTypeExtTest, TypeOrSubclassFollowsClassInheritanceOnly) {
  struct Case {
    const TypeInfo& src;
    const TypeInfo& type;
    bool expected;
  };
  // The pairs cover the type itself, direct and distant bases, the reverse direction, siblings,
  // interfaces and an unrelated class. An interface counts only against itself.
  const Case cases[] = {
      {Info<Bumper>(), Info<Bumper>(), true},
      {Info<Bumper>(), Info<BaseTarget>(), true},
      {Info<ExtraBumper>(), Info<BaseTarget>(), true},  // through Bumper, across modules
      {Info<Bumper>(), Info<engine::Component>(), true},
      {Info<BaseTarget>(), Info<Bumper>(), false},
      {Info<Bumper>(), Info<Spinner>(), false},
      {Info<Bumper>(), Info<IScored>(), false},  // implementing an interface is no subclassing
      {Info<IScored>(), Info<INamed>(), false},
      {Info<IScored>(), Info<IScored>(), true},
      {Info<Config>(), Info<engine::Component>(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.src.FullName() + " / " + c.type.FullName());
    EXPECT_EQ(OrvTypeExt::IsTypeOrSubclassOf(c.src, c.type), c.expected);
  }
}

TEST_F(OrvTypeExtTest, ConcreteTypesAreThoseOfTheModuleThatCanBeMade) {
  const std::vector<std::string> concrete{"ext_test::Bumper", "ext_test::Spinner", "ext_test::Plain",
                                          "ext_test::Config"};
  // The type only selects the module: an interface or a static class selects it as well.
  EXPECT_EQ(NamesOf(OrvTypeExt::GetConcreteTypes(Info<Helpers>())), concrete);
  EXPECT_EQ(NamesOf(OrvTypeExt::GetConcreteTypes(Info<INamed>())), concrete);
  EXPECT_EQ(NamesOf(OrvTypeExt::GetConcreteTypes(Info<ExtraBumper>())),
            std::vector<std::string>{"ext_test::ExtraBumper"});
  // The engine module holds only Component here, and that is abstract.
  EXPECT_TRUE(OrvTypeExt::GetConcreteTypes(Info<engine::Component>()).empty());
}

TEST_F(OrvTypeExtTest, ConcreteSubclassesStayInTheModuleAndLeaveTheTypeOut) {
  // BaseTarget is missing from its own result, and Plain and Config are missing because they do
  // not derive from it.
  EXPECT_EQ(NamesOf(OrvTypeExt::GetConcreteTypesSubclassOf(Info<BaseTarget>())),
            (std::vector<std::string>{"ext_test::Bumper", "ext_test::Spinner"}));
  // ExtraBumper derives from Bumper but lives in another module.
  EXPECT_TRUE(OrvTypeExt::GetConcreteTypesSubclassOf(Info<Bumper>()).empty());
  // Implementers of an interface are no subclasses.
  EXPECT_TRUE(OrvTypeExt::GetConcreteTypesSubclassOf(Info<INamed>()).empty());
  EXPECT_TRUE(OrvTypeExt::GetConcreteTypesSubclassOf(Info<engine::Component>()).empty());
}

TEST_F(OrvTypeExtTest, ChildrenTypesSpanEveryModuleInRegistryOrderAndLeaveTOut) {
  // Unlike the subclass query, this one counts implementers and derived interfaces. The modules
  // follow one another whole, so ExtraBumper comes after Plain although it was registered earlier.
  EXPECT_EQ(NamesOf(OrvTypeUtil::GetChildrenTypes<INamed>(registry)),
            (std::vector<std::string>{"ext_test::IScored", "ext_test::BaseTarget", "ext_test::Bumper",
                                      "ext_test::Spinner", "ext_test::Plain", "ext_test::ExtraBumper"}));
  // The interfaces and Helpers drop out because they do not derive from Object. Abstract classes
  // stay in, so this is no list of types that can be made.
  EXPECT_EQ(
      NamesOf(OrvTypeUtil::GetChildrenTypes<engine::Object>(registry)),
      (std::vector<std::string>{"engine::Component", "ext_test::BaseTarget", "ext_test::Bumper", "ext_test::Spinner",
                                "ext_test::Plain", "ext_test::Config", "ext_test::ExtraBumper"}));
  // T need not be registered; the running application's registry is the default domain.
  EXPECT_EQ(OrvTypeUtil::GetTypesAsString<IScored>(),
            (std::vector<std::string>{"ext_test::BaseTarget", "ext_test::Bumper", "ext_test::Spinner",
                                      "ext_test::ExtraBumper"}));
  EXPECT_EQ(OrvTypeUtil::GetTypesAsString<IScored>(registry), OrvTypeUtil::GetTypesAsString<IScored>());
  EXPECT_TRUE(OrvTypeUtil::GetTypesAsString<Helpers>().empty());
}

TEST_F(OrvTypeExtTest, ChildrenTypesAreProducedLazily) {
  // The range is taken before MegaBumper exists in the registry. Had it been filled here, the
  // comparison below would find only ExtraBumper.
  auto children = OrvTypeUtil::GetChildrenTypes<Bumper>();
  {
    TypeRegistry::ModuleScope extra(registry, "extra");
    registry.Register<MegaBumper>("MegaBumper");
  }
  EXPECT_EQ(NamesOf(children), (std::vector<std::string>{"ext_test::ExtraBumper", "ext_test::MegaBumper"}));
}

// Uses no fixture, so the checks run without the registrations made there.
TEST(OrvObjectExtTest, IsAsksTheObjectsOwnTypeAndANullObjectIsNothing) {
  engine::Application app{testing_support::QuietOptions()};
  Bumper& bumper = app.CreateObject("Bumper").AddComponent<Bumper>();
  // The static type is only Component, so the positive answers below must come from the object
  // itself.
  const engine::Component* asComponent = &bumper;
  EXPECT_TRUE(OrvObjectExt::Is<Bumper>(asComponent));
  EXPECT_TRUE(OrvObjectExt::Is<BaseTarget>(asComponent));
  EXPECT_TRUE(OrvObjectExt::Is<IScored>(asComponent));
  EXPECT_TRUE(OrvObjectExt::Is<engine::Object>(&bumper));
  EXPECT_FALSE(OrvObjectExt::Is<Spinner>(asComponent));
  EXPECT_TRUE(OrvObjectExt::IsNot<Spinner>(asComponent));
  EXPECT_FALSE(OrvObjectExt::IsNot<BaseTarget>(asComponent));

  const engine::Component* none = nullptr;
  EXPECT_FALSE(OrvObjectExt::Is<engine::Component>(none));
  EXPECT_TRUE(OrvObjectExt::IsNot<engine::Component>(none));
  // The bare literal has no pointee type, unlike the typed null above, and must compile and give
  // the same answers.
  EXPECT_FALSE(OrvObjectExt::Is<Bumper>(nullptr));
  EXPECT_TRUE(OrvObjectExt::IsNot<Bumper>(nullptr));
}

}  // namespace
