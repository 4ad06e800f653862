// The symbol character set: the 8-bit set of text drawn in a font of SYMBOL_CHARSET or of
// the face "Symbol" (Greek letters, mathematical signs, arrows, the pieces of tall brackets
// and braces), as Unicode code points, for faces that store the set at its Unicode places.
//
// Bytes 0x20-0xFE map through the table below. A piece of a tall bracket or brace, or an
// extender, maps to its Unicode piece; the serif and sans forms of (R), (C) and TM map to the
// one Unicode sign. Bytes the set leaves undefined (below 0x20, 0x7F-0x9F, 0xF0, 0xFF) map
// to U+FFFF, which no face maps, so they draw the face's missing-glyph shape.
#pragma once

#include <array>
#include <cstdint>

namespace plt::gdi::text {

inline char32_t unicodeOfSymbol(std::uint8_t byte)
{
    constexpr char16_t kNone = 0xFFFF;
    static constexpr std::array<char16_t, 0xE0> kSet = {
        // 20-2F: space ! forall # exists % & such-that ( ) asterisk + , minus . /
        0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B,
        0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F,
        // 30-3F: digits : ; < = > ?
        0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
        0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
        // 40-4F: congruent Alpha Beta Chi Delta Epsilon Phi Gamma Eta Iota theta-symbol Kappa
        // Lambda Mu Nu Omicron
        0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,
        0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
        // 50-5F: Pi Theta Rho Sigma Tau Upsilon final-sigma Omega Xi Psi Zeta [ therefore ]
        // perpendicular _
        0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,
        0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,
        // 60-6F: radical extender, alpha beta chi delta epsilon phi gamma eta iota phi-symbol
        // kappa lambda mu nu omicron
        0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
        0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,
        // 70-7F: pi theta rho sigma tau upsilon pi-symbol omega xi psi zeta { | } similar
        0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9,
        0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, kNone,
        // 80-9F: undefined
        kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
        kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
        kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
        kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
        // A0-AF: euro, Upsilon-hook prime <= fraction infinity florin club diamond heart spade
        // left-right left up right down arrows
        0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663,
        0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,
        // B0-BF: degree plus-minus double-prime >= times proportional partial bullet divide
        // not-equal identical approx ellipsis, vertical and horizontal arrow extenders, return
        0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,
        0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,
        // C0-CF: aleph, fraktur I and R, Weierstrass p, circled times and plus, empty set,
        // intersection union, superset and subset signs, element, not element
        0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,
        0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
        // D0-DF: angle nabla (R) (C) TM product radical dot not and or, double arrows
        0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,
        0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
        // E0-EF: lozenge, left angle bracket, (R) (C) TM, summation, the pieces of a tall left
        // parenthesis, bracket and brace, brace extender
        0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,
        0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,
        // F0-FF: undefined, right angle bracket, integral and its pieces, the pieces of a tall
        // right parenthesis, bracket and brace, undefined
        kNone, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,
        0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, kNone,
    };
    if (byte < 0x20)
        return kNone;
    return kSet[byte - 0x20];
}

} // namespace plt::gdi::text
