/*
 * Checks the class registry behind TxClass: classes are registered at file scope, then looked up,
 * listed and constructed by name. Lookups ignore case but otherwise need the full name, except the
 * search by left part. The registry is shared by the tests of the program, so they compare
 * positions and membership instead of complete lists.
 */
#include "utils/system/xClass.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

class TFrameBill : public QWidget {
    Q_OBJECT
};

// Its name begins with the whole of TFrameBill, which gives the sorting and prefix tests two
// neighbours to tell apart.
class TFrameBillForExpress : public QWidget {
    Q_OBJECT
};

class TRegistryPlainObject : public QObject {
    Q_OBJECT
};

// The constructor throws, so registration must not build an instance; the exception appears only
// when a test asks for an object.
class TRegistryFailingObject : public QObject {
    Q_OBJECT
public:
    TRegistryFailingObject() { throw std::runtime_error("construction failed"); }
};

namespace registrytest {
class TRegistryScopedObject : public QObject {
    Q_OBJECT
};
} // namespace registrytest

PP_REGISTER_CLASS(TFrameBill);
PP_REGISTER_CLASS(TFrameBillForExpress);
PP_REGISTER_CLASS(TRegistryPlainObject);
PP_REGISTER_CLASS(TRegistryFailingObject);
PP_REGISTER_CLASS(registrytest::TRegistryScopedObject);

// The three spellings lead to one class, and the object reports the name as declared. The caller
// gets sole ownership: the form has no parent and is not yet shown.
TEST(ClassRegistry, CreatesAFormByNameWhateverTheCase)
{
    for (const QString& name : {u"tframebill"_qs, u"TFRAMEBILL"_qs, u"TFrameBill"_qs}) {
        const std::unique_ptr<QWidget> form = TxClass::CreateAsForm_ByClassName(name);
        ASSERT_NE(form, nullptr) << name.toStdString();
        EXPECT_STREQ(form->metaObject()->className(), "TFrameBill");
        EXPECT_EQ(form->parent(), nullptr);
        EXPECT_FALSE(form->isVisible());
    }
}

// Near misses count as unknown: "TFrameBil" lacks a letter and "TFrameBill " has a trailing blank,
// so names are neither completed nor trimmed.
TEST(ClassRegistry, UnknownNamesGiveNothing)
{
    for (const QString& name : {u"TFrameNeverRegistered"_qs, QString(), u"TFrameBil"_qs, u"TFrameBill "_qs}) {
        EXPECT_EQ(TxClass::CreateAsForm_ByClassName(name), nullptr);
        EXPECT_EQ(TxClass::Create_ByClassName(name), nullptr);
        EXPECT_EQ(TxClass::CreatePersistentAsPointer_ByClassName(name), nullptr);
        EXPECT_EQ(TxClass::GetClassPointer(name), nullptr);
        EXPECT_FALSE(TxClass::IsExistClassName(name));
    }
}

// The name is registered, yet the form call gives null because the class is no QWidget. The
// general call creates the same class without trouble.
TEST(ClassRegistry, OnlyWidgetsAreCreatedAsForms)
{
    EXPECT_TRUE(TxClass::IsExistClassName(u"tregistryplainobject"_qs));
    EXPECT_EQ(TxClass::CreateAsForm_ByClassName(u"TRegistryPlainObject"_qs), nullptr);
    const std::unique_ptr<QObject> object = TxClass::Create_ByClassName(u"TRegistryPlainObject"_qs);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->metaObject(), &TRegistryPlainObject::staticMetaObject);
    EXPECT_EQ(TxClass::GetClassPointer(u"TREGISTRYPLAINOBJECT"_qs), &TRegistryPlainObject::staticMetaObject);
}

// Create_ByClassName lets the constructor's exception through, while
// CreatePersistentAsPointer_ByClassName turns it into null. Callers of the latter cannot tell a
// failed constructor from an unknown name.
TEST(ClassRegistry, ConstructionFailureReachesOnlyTheCallerWhoAsksForIt)
{
    EXPECT_THROW(TxClass::Create_ByClassName(u"TRegistryFailingObject"_qs), std::runtime_error);
    EXPECT_EQ(TxClass::CreatePersistentAsPointer_ByClassName(u"TRegistryFailingObject"_qs), nullptr);
}

// A second registration returns false and its factory is dropped. The flag is read after creating
// an object, which proves that the first factory is still the one in use.
TEST(ClassRegistry, TheFirstRegistrationOfANameStays)
{
    bool otherFactoryRan = false;
    EXPECT_FALSE(TxClass::RegisterClass(
        TRegistryPlainObject::staticMetaObject,
        [&] {
            otherFactoryRan = true;
            return new QObject();
        },
        __FILE__));
    EXPECT_FALSE(TxClass::RegisterClass<TFrameBill>(__FILE__));
    const std::unique_ptr<QObject> object = TxClass::Create_ByClassName(u"TRegistryPlainObject"_qs);
    EXPECT_FALSE(otherFactoryRan);
    EXPECT_EQ(object->metaObject(), &TRegistryPlainObject::staticMetaObject);
}

TEST(ClassRegistry, NamesAreListedSortedWithTheirUnits)
{
    const QStringList names = TxClass::GetClassNames();
    const qsizetype bill = names.indexOf(u"TFrameBill"_qs);
    const qsizetype billForExpress = names.indexOf(u"TFrameBillForExpress"_qs);
    // indexOf gives -1 for a missing name, and -1 would pass the comparison below, so presence is
    // required first.
    ASSERT_GE(bill, 0);
    EXPECT_LT(bill, billForExpress);
    // A class in a namespace is known by its own name.
    EXPECT_TRUE(names.contains(u"TRegistryScopedObject"_qs));
    EXPECT_TRUE(TxClass::IsExistClassName(u"tregistryscopedobject"_qs));

    const QStringList qualified = TxClass::GetClassNames_QualifiedName();
    EXPECT_EQ(qualified.size(), names.size());
    // The unit part is the base name of the source file that registered the class, joined to the
    // class name by a dot.
    EXPECT_TRUE(qualified.contains(u"ClassRegistryTest.TFrameBill"_qs));

    // "TFrameB" fits both bill classes and the first in sorted order wins; one more letter after
    // "tframebill" leaves only the longer name. An empty prefix gives an empty result, not the
    // first class.
    EXPECT_EQ(TxClass::GetClassName_ByLeftPart(u"TFrameB"_qs), u"TFrameBill"_qs);
    EXPECT_EQ(TxClass::GetClassName_ByLeftPart(u"tframebillf"_qs), u"TFrameBillForExpress"_qs);
    EXPECT_EQ(TxClass::GetClassName_ByLeftPart(u"TNoSuchPrefix"_qs), QString());
    EXPECT_EQ(TxClass::GetClassName_ByLeftPart(QString()), QString());
}

#include "ClassRegistryTest.moc"
