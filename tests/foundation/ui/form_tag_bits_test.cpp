/*
 * Sets, tests and clears bits in a form's 64-bit Tag property and checks that the other bits keep
 * their values.
 */
#include "foundation/ui/form_tag_bits.h"

#include "qt_app.h"

#include <QWidget>
#include <gtest/gtest.h>

TEST(FormTagBits, BitsAreSetAndClearedWithoutTouchingTheRest) {
    EnsureQApplication();
    QWidget form;
    EXPECT_EQ(GetFormTag(&form), 0);
    EXPECT_FALSE(HasFormTagBits(&form, kFormAliveTagBit));

    form.setProperty("Tag", QVariant::fromValue<qint64>(0x11));
    // kFormAliveTagBit is 0x2000, so 0x11 becomes 0x2011.
    SetFormTagBits(&form, kFormAliveTagBit);
    EXPECT_EQ(GetFormTag(&form), 0x2011);
    EXPECT_TRUE(HasFormTagBits(&form, kFormAliveTagBit));
    EXPECT_TRUE(HasFormTagBits(&form, kFormAliveTagBit | 0x1));
    // All the bits asked for must be set.
    EXPECT_FALSE(HasFormTagBits(&form, kFormAliveTagBit | 0x2));

    // Several bits can be cleared in one call: 0x2011 without 0x2001 leaves 0x10.
    ClearFormTagBits(&form, kFormAliveTagBit | 0x1);
    EXPECT_EQ(GetFormTag(&form), 0x10);
    EXPECT_FALSE(HasFormTagBits(&form, kFormAliveTagBit));
    // Large tags keep their high bits.
    form.setProperty("Tag", QVariant::fromValue<qint64>(INT64_C(0x100000000)));
    // 0x100000000 needs more than 32 bits, so a tag cut to an int would come back as 0x2000.
    SetFormTagBits(&form, kFormAliveTagBit);
    EXPECT_EQ(GetFormTag(&form), INT64_C(0x100002000));
}

TEST(FormTagBits, ANullFormHasNoBits) {
    // Setting and clearing ignore a null form, and its tag reads as 0.
    SetFormTagBits(nullptr, kFormAliveTagBit);
    ClearFormTagBits(nullptr, kFormAliveTagBit);
    EXPECT_FALSE(HasFormTagBits(nullptr, kFormAliveTagBit));
    EXPECT_EQ(GetFormTag(nullptr), 0);
}
