#pragma once
// The double-double shortcuts of the degree maths, for a caller that runs a whole chain of them:
// it asks once whether they may be taken (Ready), and then calls the functions below, inlined,
// which give the bits of the functions of degmath.h of the same names (or call those where a
// shortcut cannot be sure). degmath.cpp's own functions take the same shortcuts, checking for
// each call. Only with GCC on x86-64 ELF (KORVEX_DEGMATH_FUSED); the functions below may only be
// called from functions compiled for fused multiply-add (target "fma") after Ready() said so,
// and the file that includes this must be compiled with -ffp-contract=off: the double-double
// arithmetic needs every product and sum rounded on its own.

#include "support/degmath.h"

#if defined(__GNUC__) && defined(__x86_64__) && defined(__ELF__) && !defined(__clang__)
#define KORVEX_DEGMATH_FUSED 1
#else
#define KORVEX_DEGMATH_FUSED 0
#endif

#if KORVEX_DEGMATH_FUSED
#include <immintrin.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

/// Compiled for fused multiply-add and always inlined (into callers compiled so too).
#define KORVEX_FUSED __attribute__((target("fma"), always_inline))

namespace korvex::fused {

/// The x87 unit is set to extended precision and rounding to nearest, as the extended chains
/// that the shortcuts stand in for assume; a host may have changed either.
inline bool X87Extended() {
  uint16_t control = 0;
  asm volatile("fnstcw %0" : "=m"(control));
  return (control & 0x0F00) == 0x0300;
}

/// The SSE unit rounds to nearest, as the double-double paths below assume: 1 + 3/4 of a unit
/// of the last place rounds up and 1 + 1/4 down only so (reading the control register takes
/// some 6 ns, these two sums a fraction of one).
inline bool SseToNearest() {
  double one = 1.0;
  asm("" : "+x"(one));  // not folded by the compiler: the unit's own rounding is asked
  return (one + 0x1.8p-53) - (one + 0x1p-54) == 0x1p-52;
}

/// The square root of v >= 0 (std::sqrt's value, without its branch for a negative v).
KORVEX_FUSED inline double Root(double v) {
  __m128d r = _mm_set_sd(v);
  return _mm_cvtsd_f64(_mm_sqrt_sd(r, r));
}

/// asin(k/64) and sqrt(1 - (k/64)^2), k = 0..62, each as the double nearest to it and the double
/// nearest to the rest (together within 2^-106 of the value; printed in 113-bit arithmetic by
/// bench/degmath_sweep.cpp --tables).
inline constexpr std::array<std::array<double, 4>, 63> kArcSinSteps = {{
    {0x0p+0, 0x0p+0, 0x1p+0, 0x0p+0},
    {0x1.0002aabdde94cp-6, 0x1.130cd26cdfa38p-62, 0x1.ffefffbffdfffp-1, -0x1.003802a02101bp-55},
    {0x1.000aabde0b9c8p-5, 0x1.d6d94551be3e9p-61, 0x1.ffbffbff7fecp-1, -0x1.c05410835ab2ep-56},
    {0x1.8024091fdb0a9p-5, 0x1.80650020adbcap-60, 0x1.ff6febba4bfeap-1, 0x1.d6d4ea9aa5695p-57},
    {0x1.002abde953619p-4, 0x1.182e2dc6ddeedp-58, 0x1.feffbfdfebf1fp-1, 0x1.5dee51994f18bp-55},
    {0x1.405390240e6fdp-4, 0x1.1ed0159037972p-58, 0x1.fe6f634576477p-1, -0x1.0f8806016f092p-60},
    {0x1.809092913e52ep-4, 0x1.cf6b1f9befb16p-60, 0x1.fdbeba917c3f5p-1, 0x1.2c0681a46a556p-55},
    {0x1.c0e5e80f7172dp-4, 0x1.d8eeba8bc003p-58, 0x1.fceda421efdb5p-1, -0x1.64fa09c1806ebp-59},
    {0x1.00abe0c129e1ep-3, 0x1.7ceb0ee49d42ap-60, 0x1.fbfbf7ebc755fp-1, -0x1.b2a94084da0b6p-55},
    {0x1.20f530308cc2p-3, -0x1.ed63934b583b4p-57, 0x1.fae987541497fp-1, 0x1.99878449315f4p-55},
    {0x1.41510cb011423p-3, -0x1.15d675180eda8p-58, 0x1.f9b61d023725p-1, 0x1.d3ca3915d1a44p-55},
    {0x1.61c1ab9d55d3p-3, -0x1.95a37debb0f64p-57, 0x1.f8617caabd6f6p-1, 0x1.cd851109c4193p-56},
    {0x1.82494ed0e78fcp-3, -0x1.443c2697a7d2fp-57, 0x1.f6eb62d27730dp-1, -0x1.401d95ca1ce34p-55},
    {0x1.a2ea462b4998ep-3, -0x1.51d494caa9d7p-57, 0x1.f553848924e81p-1, 0x1.7377b3e691f21p-56},
    {0x1.c3a6f13aae84bp-3, -0x1.7739d10fe8bc1p-57, 0x1.f3998f1b1886cp-1, 0x1.6b699b6f7882ep-55},
    {0x1.e481c0fce7134p-3, 0x1.c9bcb7ab7132bp-62, 0x1.f1bd27b9002c4p-1, 0x1.56e59d2cf3bc3p-56},
    {0x1.02be9ce0b87cdp-2, 0x1.e5d09da2e0f04p-58, 0x1.efbdeb14f4edap-1, -0x1.3a145fe1be078p-55},
    {0x1.134dfa9805147p-2, -0x1.bbe27a4ac52e2p-56, 0x1.ed9b6cf3c4663p-1, 0x1.9c03e66f9aa9ep-59},
    {0x1.23f0523c5dc2bp-2, 0x1.4fc2674a3d6b2p-59, 0x1.eb5537b1434dap-1, -0x1.c180d47e8730cp-55},
    {0x1.34a709597aab1p-2, -0x1.70f1371722985p-56, 0x1.e8eacbb64891p-1, -0x1.2ce442f780a3ap-55},
    {0x1.457393b90e2aap-2, 0x1.b1f64d329fe98p-56, 0x1.e65b9edeba38ep-1, -0x1.bb73251e8c364p-57},
    {0x1.565774cb66f02p-2, -0x1.c537759c5cce1p-56, 0x1.e3a71bcdd63dep-1, -0x1.1a64806c8541cp-55},
    {0x1.675441329986ep-2, 0x1.d027ed2bb2edap-56, 0x1.e0cca12e97895p-1, -0x1.316d1acdf7b57p-55},
    {0x1.786ba074fef93p-2, -0x1.73b1910f90a93p-56, 0x1.ddcb80ddc085bp-1, -0x1.bdfd75fd78bd9p-57},
    {0x1.899f4edc962d3p-2, 0x1.3e919701b7c6ep-60, 0x1.daa2fefaae1d8p-1, -0x1.3fe0e03f44594p-58},
    {0x1.9af11f89ba61cp-2, 0x1.a884c2416dce8p-56, 0x1.d75250db9c792p-1, 0x1.1e2779b1d293dp-55},
    {0x1.ac62fec0b2a92p-2, 0x1.cb9f9a052f11fp-56, 0x1.d3d89be176072p-1, 0x1.54fe1c5f17367p-56},
    {0x1.bdf6f47ae6904p-2, 0x1.e7bfe76547424p-56, 0x1.d034f42698214p-1, 0x1.49958a3293ba5p-55},
    {0x1.cfaf27460fe9fp-2, -0x1.8bf75f355f723p-57, 0x1.cc665b0328622p-1, -0x1.1baa4d369f814p-55},
    {0x1.e18ddf7da106bp-2, -0x1.58029cecb4d7bp-58, 0x1.c86bbd609a26p-1, -0x1.12db7fe324654p-57},
    {0x1.f3958aecddef4p-2, -0x1.fc135930a7786p-58, 0x1.c443f1d4d22afp-1, -0x1.dea6ecd25e5e4p-57},
    {0x1.02e46075785a1p-1, 0x1.d1c9139aa7a36p-56, 0x1.bfedb67be13b3p-1, -0x1.d0bbeb53fe173p-55},
    {0x1.0c152382d7366p-1, -0x1.ee6913347c2a6p-55, 0x1.bb67ae8584caap-1, 0x1.cec95d0b5c1e3p-55},
    {0x1.155e8b2a00052p-1, 0x1.bb9429fa5e8f6p-57, 0x1.b6b05f6966b9bp-1, -0x1.a297779185862p-56},
    {0x1.1ec230c714a96p-1, 0x1.41dc77911b08cp-55, 0x1.b1c62db2564fep-1, 0x1.ed2e2c1a79b97p-55},
    {0x1.2841ce0862975p-1, -0x1.7ed81c0e02251p-55, 0x1.aca7594d44cbdp-1, -0x1.62dd00a025a1dp-55},
    {0x1.31df40fbd31cdp-1, 0x1.10ebcfd1cc29ep-60, 0x1.a751f9447b724p-1, 0x1.2b909477e9ed1p-56},
    {0x1.3b9c90c43296dp-1, -0x1.76eebb78fe641p-56, 0x1.a1c3f6ca01f29p-1, -0x1.cebf5548e9619p-56},
    {0x1.457bf318fe517p-1, -0x1.6189642d67942p-55, 0x1.9bfb076d236ebp-1, -0x1.a7391cb03223bp-56},
    {0x1.4f7fd2bc2fb34p-1, -0x1.d7c3a91e5f88bp-55, 0x1.95f4a64decda8p-1, -0x1.0597479209667p-60},
    {0x1.59aad71ced00fp-1, -0x1.b5b31565e9408p-58, 0x1.8fae0c15ad38ap-1, -0x1.db7adb6817f6dp-57},
    {0x1.63ffed6d198f6p-1, 0x1.b5625ef0627b6p-55, 0x1.8924256bf4545p-1, 0x1.62b7d5e6665e3p-56},
    {0x1.6e825383cc40bp-1, 0x1.1a9ec7321e76ap-56, 0x1.8253878ae2e09p-1, -0x1.dd13b570fbe2fp-55},
    {0x1.7935a501afa78p-1, -0x1.a585b7d2a71f2p-55, 0x1.7b386279d7bf3p-1, 0x1.6dd6abafd746ep-59},
    {0x1.841deb5114bb4p-1, -0x1.49d1c4e2eba5ep-55, 0x1.73ce704fb7b23p-1, 0x1.1470b816b17a6p-55},
    {0x1.8f3fb14e496b4p-1, 0x1.73d01b84833b2p-55, 0x1.6c10e0a9e5d65p-1, 0x1.4bb162726a9b4p-55},
    {0x1.9aa01babef75ep-1, -0x1.df24530d8ffb9p-55, 0x1.63fa3f3c02962p-1, -0x1.dfd1505ee685ep-59},
    {0x1.a645078c6a78cp-1, -0x1.0efc452fa22aep-55, 0x1.5b8453f4ae294p-1, -0x1.3a1e2618d2a82p-59},
    {0x1.b235315c680dcp-1, 0x1.02b07b66c1abcp-58, 0x1.52a7fa9d2f8eap-1, -0x1.21c62b033c079p-55},
    {0x1.be7866d3b6481p-1, -0x1.fb46db365d83ap-55, 0x1.495ceefbdc28ap-1, 0x1.c9ce323ec3bcdp-55},
    {0x1.cb17c849c7288p-1, -0x1.bc0c24e7fced2p-58, 0x1.3f9989320b7f7p-1, 0x1.72963eae63ac6p-55},
    {0x1.d81e1f875ea8dp-1, -0x1.5efdb3c7b18bcp-55, 0x1.355264082feap-1, 0x1.d2037f8205f9fp-57},
    {0x1.e5985567b665dp-1, 0x1.b04f085a6ffb4p-58, 0x1.2a79e3a2cd2e6p-1, -0x1.5ddd49cc9ad59p-55},
    {0x1.f39614cbef7d4p-1, -0x1.0a45d9133a048p-60, 0x1.1eff8dd34fde3p-1, -0x1.ea3569d224c4p-57},
    {0x1.0115591d29d12p+0, 0x1.a01de5987f716p-54, 0x1.12cf1c3c6a213p-1, 0x1.a480fa0077a22p-55},
    {0x1.08b73f9af1058p+0, 0x1.aaa6072564b21p-54, 0x1.05cf20924c254p-1, 0x1.3577fe5adcd05p-59},
    {0x1.10c066d3e6932p+0, -0x1.2257b083165dap-54, 0x1.efbdeb14f4edap-2, -0x1.3a145fe1be078p-56},
    {0x1.194590de7e7f6p+0, -0x1.e3ed9fd26efb3p-54, 0x1.d1a6f89821641p-2, 0x1.718f84db8d75ap-56},
    {0x1.2263461820ad8p+0, -0x1.94503ab03134cp-54, 0x1.b0e35269b38f5p-2, -0x1.f69a805c3271ap-61},
    {0x1.2c42a3a3c7a87p+0, 0x1.2400b9eb0670fp-54, 0x1.8cc97f2912db6p-2, -0x1.ad29e76998fa6p-56},
    {0x1.3722d2feb24c8p+0, -0x1.3199bdc0562e3p-55, 0x1.645640568c1c3p-2, 0x1.d17787e4c897p-56},
    {0x1.436e4418e69cp+0, 0x1.97d13142e64b1p-54, 0x1.35d6b2ed19148p-2, 0x1.dd9a209749da6p-59},
    {0x1.51f4bd13f8591p+0, -0x1.e309ea8bbe535p-55, 0x1.fbfbf7ebc755fp-3, -0x1.b2a94084da0b6p-57},
}};
/// tan(k/64), k = 0..80, as the double nearest to it and the double nearest to the rest (as above).
inline constexpr std::array<std::array<double, 2>, 81> kTanSteps = {{
    {0x0p+0, 0x0p+0},
    {0x1.0005557778549p-6, -0x1.4792827ea2e3ep-60},
    {0x1.00155777aec08p-5, 0x1.5f48b25fa0262p-59},
    {0x1.80481036e4452p-5, 0x1.3d85e10c65fcep-60},
    {0x1.005577854df01p-4, -0x1.f35b10671bea1p-58},
    {0x1.40a71317603a9p-4, 0x1.e341cf23dfe5cp-58},
    {0x1.8121042019d39p-4, 0x1.e53de54163d36p-58},
    {0x1.c1cb884ae7ce3p-4, -0x1.91f3cfab70c67p-60},
    {0x1.01577af1511a5p-3, -0x1.fba60a478d2bp-59},
    {0x1.21e9e01751d9cp-3, -0x1.8f2e9b85cdb48p-60},
    {0x1.42a13df7bb968p-3, -0x1.981948de81acp-57},
    {0x1.6381f20021d08p-3, -0x1.9360ee39e7d86p-58},
    {0x1.84906f1132568p-3, 0x1.20efcd2f809c2p-60},
    {0x1.a5d13ffc776f5p-3, 0x1.b89182a3a38d6p-57},
    {0x1.c7490a1d1e12dp-3, 0x1.d2fc0e48d3694p-58},
    {0x1.e8fc900f0376bp-3, -0x1.b971a98dc7fbp-57},
    {0x1.05785a43c4c56p-2, -0x1.9c6bfe7769a3dp-58},
    {0x1.16953ea9fb257p-2, 0x1.06b03f377d8fp-59},
    {0x1.27d78b40b7704p-2, 0x1.f391de0df335dp-56},
    {0x1.3941ead97b329p-2, -0x1.736dee67c7385p-57},
    {0x1.4ad71ed51ce39p-2, -0x1.b8c42b22fff4bp-56},
    {0x1.5c9a01043014bp-2, -0x1.8a3aeeb99c243p-57},
    {0x1.6e8d85a6493e1p-2, -0x1.80e8ea578b238p-56},
    {0x1.80b4bd8b3bdd9p-2, 0x1.5a80279094351p-59},
    {0x1.9312d859bf8bp-2, -0x1.de9ddeb7d418p-57},
    {0x1.a5ab26ff403edp-2, -0x1.522f5c7d91fa7p-59},
    {0x1.b8811e4d009c3p-2, -0x1.2f8192327ea6bp-58},
    {0x1.cb9859c724099p-2, -0x1.923f8a8057bf7p-57},
    {0x1.def49eaab37a1p-2, 0x1.1e48c7a265428p-56},
    {0x1.f299df303cebbp-2, -0x1.925b4a577d0aap-58},
    {0x1.03461f08a685dp-1, -0x1.71d22a449a2eap-55},
    {0x1.0d68092bdb64ep-1, -0x1.9115b88532a0ap-55},
    {0x1.17b4f5bf3474ap-1, 0x1.0c5e59201e209p-55},
    {0x1.222f4af63cacdp-1, 0x1.5ffe451c2abd6p-56},
    {0x1.2cd98fea0ab88p-1, 0x1.bf004c33955cbp-57},
    {0x1.37b66f4018e8ep-1, -0x1.1899339e50c0ep-56},
    {0x1.42c8ba0e9537ap-1, -0x1.1817d3747956ap-56},
    {0x1.4e136b0504b5fp-1, -0x1.cfa9c233bbb31p-56},
    {0x1.5999a9e0f5129p-1, -0x1.ebf504ca1c5d4p-56},
    {0x1.655ecf3776ef1p-1, -0x1.a80657cbfeeb6p-55},
    {0x1.7166689d41efp-1, -0x1.f44ffce65ed2bp-55},
    {0x1.7db43d38b62cap-1, 0x1.489d3c731da14p-55},
    {0x1.8a4c52ca75a77p-1, 0x1.4d66e6bea4d61p-55},
    {0x1.9732f33b14612p-1, 0x1.c2d4507fd437ap-57},
    {0x1.a46cb2be6a0b2p-1, -0x1.29a64ecb1df2ep-56},
    {0x1.b1fe769f7154ep-1, 0x1.32aa55fd9947dp-56},
    {0x1.bfed7cca66b49p-1, 0x1.8d237cd4d9245p-55},
    {0x1.ce3f642e15af6p-1, -0x1.98cfacf28c6b2p-55},
    {0x1.dcfa36110eeecp-1, -0x1.f3cf665127fd2p-57},
    {0x1.ec24707bf6687p-1, 0x1.8cb6d1fadd1dap-55},
    {0x1.fbc511df5917fp-1, 0x1.4e6ef3dde2f07p-55},
    {0x1.05f1d310d7282p+0, -0x1.a71bbb015eecdp-54},
    {0x1.0e442aa4c1eap+0, -0x1.1f90dd92d21f9p-55},
    {0x1.16ddfa0049d49p+0, 0x1.963bac0a7ea8cp-58},
    {0x1.1fc40b1b79d0ep+0, 0x1.e08497354760dp-54},
    {0x1.28fb921d08035p+0, -0x1.73ebcb23d1849p-54},
    {0x1.328a395115a5ep+0, -0x1.024b36c9c6f62p-54},
    {0x1.3c762ec5a078fp+0, 0x1.a9aaa526f2721p-54},
    {0x1.46c633d21259cp+0, -0x1.fb96d42208c73p-56},
    {0x1.5181aedcbac7bp+0, -0x1.ee62485a5814p-54},
    {0x1.5cb0bfc1558p+0, 0x1.f83174257dca8p-54},
    {0x1.685c574fd125ap+0, -0x1.5149a19b07a4ap-54},
    {0x1.748e52734859bp+0, 0x1.000c12223912fp-54},
    {0x1.815199afce5f8p+0, 0x1.5543b78a45c2ep-54},
    {0x1.8eb245cbee3a6p+0, -0x1.1d4ce0afb373bp-54},
    {0x1.9cbdcaaaa8d81p+0, -0x1.d1ea2cae0f84p-56},
    {0x1.ab8329972a633p+0, 0x1.aeba5d6e0441ep-56},
    {0x1.bb132c901204dp+0, 0x1.25d47fd941311p-54},
    {0x1.cb80ac81fe612p+0, 0x1.827b7dd1713a1p-60},
    {0x1.dce0e4ded5638p+0, 0x1.22263716a75ecp-54},
    {0x1.ef4bd7a215238p+0, -0x1.33e68aa580acfp-54},
    {0x1.016e62d379d6ap+1, -0x1.4ddecf9e85ef3p-54},
    {0x1.0bd9602648a36p+1, 0x1.2156321e0462p-53},
    {0x1.16f8ad6bae47bp+1, 0x1.abd0759113c37p-53},
    {0x1.22e0c1f7b8d7ep+1, 0x1.8b2c273b63b73p-53},
    {0x1.2fa9491dbe1fcp+1, -0x1.3d8f4a0e0dfccp-53},
    {0x1.3d6dc956eac7dp+1, 0x1.dc6b7590ba088p-54},
    {0x1.4c4e76077d6e4p+1, -0x1.8790478a71ac2p-54},
    {0x1.5c7139207367bp+1, -0x1.aedd6dc266a68p-53},
    {0x1.6e0306c6ebec2p+1, -0x1.9a62ceed3ed26p-55},
    {0x1.8139943e231a8p+1, 0x1.50afcd98527b2p-55},
}};

/// The double nearest to hi + lo, when every value within `err` of hi + lo rounds to the same
/// double (false otherwise: the value lies too near the midpoint between two doubles). The sum
/// is formed apart from the test, so that it waits for no more than hi and lo.
KORVEX_FUSED inline bool RoundsAlike(double hi, double lo, double err, double& out) {
  out = hi + lo;
  return hi + (lo - err) == hi + (lo + err);
}

/// The whole number nearest to 64 a for 0 <= a < 2^40, as a double and as an index: adding
/// 1.5 * 2^52 rounds 64 a to a whole number in the sum's last place, without the conversions
/// to an integer and back on the path of the value.
KORVEX_FUSED inline double Sixty4ths(double a, size_t& index) {
  const double shifted = a * 64 + 0x1.8p52;
  uint64_t bits = 0;
  std::memcpy(&bits, &shifted, sizeof bits);
  index = static_cast<size_t>(bits & 0xFFFFFFFF);
  return shifted - 0x1.8p52;
}

/// arcsin of |x| <= 0.96 in double-double arithmetic, rounded to double where that is sure:
///   asin a = asin c + asin w,  c = k/64 nearest to a,  w = a sqrt(1 - c^2) - c sqrt(1 - a^2),
///   |w| <= 0.0266,  asin w = w + w^3/6 + 3w^5/40 + ... + 231w^13/13312 to within 2^-79 w.
/// The table holds asin c and sqrt(1 - c^2) within 2^-106; 1 - a^2, its root and the two
/// products are carried as pairs of doubles (each within 2^-104 of its value), and the series
/// beyond w in double, within 2^-64 of w. So the sum lies within 2^-66 of asin a relatively.
/// The extended chain rounds a^2, 1 - a^2, the root and the quotient t = a / sqrt(1 - a^2) to
/// 64 bits (t within (3 + a^2 / (2 (1 - a^2))) 2^-64 < 2^-60.8 of its value for a <= 0.96, an
/// error that its arc tangent does not enlarge relatively), and FPATAN adds less than a unit of
/// extended's last place, 2^-63: the two lie within 2^-60.3 of asin a. Where every value within
/// 2^-59 |asin a| of the sum rounds to the same double, the chain rounds to it too.
KORVEX_FUSED inline bool ArcSinPair(double x, double& out) {
  const double a = std::fabs(x);
  size_t k = 0;
  const double c = Sixty4ths(a, k) * (1.0 / 64);
  const std::array<double, 4>& step = kArcSinSteps[k];
  // 1 - a^2 = dh + dl exactly but for a unit of 2^-106.
  const double p = a * a, pe = __builtin_fma(a, a, -p);
  const double dh = 1 - p, dl = ((1 - dh) - p) - pe;
  // sqrt(1 - a^2) = s + sl: one Newton step on the rounded root, whose remainder is exact; the
  // step's 1 / (2 s) taken as s / (2 dh), whose quotient need not wait for the root.
  const double s = Root(dh), halfInverse = 0.5 / dh;
  const double sl = (__builtin_fma(-s, s, dh) + dl) * (s * halfInverse);
  // w = a sqrt(1 - c^2) - c sqrt(1 - a^2) as wh + wl.
  const double ph = a * step[2], pl = __builtin_fma(a, step[2], -ph) + a * step[3];
  const double qh = c * s, ql = __builtin_fma(c, s, -qh) + c * sl;
  const double wh = ph - qh, wb = wh - ph;
  const double wl = ((ph - (wh - wb)) - (qh + wb)) + (pl - ql);
  const double w2 = wh * wh, w4 = w2 * w2;
  const double low = __builtin_fma(w2, 3.0 / 40, 1.0 / 6), mid = __builtin_fma(w2, 35.0 / 1152, 5.0 / 112),
               high = __builtin_fma(w2, 231.0 / 13312, 63.0 / 2816);
  const double series = (wh * w2) * __builtin_fma(w4, __builtin_fma(w4, high, mid), low);
  // asin c + w: |w| < asin c but where c = 0, so the sum's error is exact as written.
  const double yh = step[0] + wh, yl = (wh - (yh - step[0])) + (step[1] + wl + series);
  if (!RoundsAlike(yh, yl, 0x1p-59 * yh, out)) return false;
  out = std::copysign(out, x);
  return true;
}

/// tan of 0 < |x| <= 1.25 in double-double arithmetic, rounded to double where that is sure:
///   tan x = (tan c + tan r) / (1 - tan c tan r),  c = k/64 nearest to |x|,  r = |x| - c exact,
///   |r| <= 2^-7,  tan r = r + r^3/3 + 2r^5/15 + 17r^7/315 + 62r^9/2835 + 1382r^11/155925
/// to within 2^-84 r. The table holds tan c within 2^-106; the series beyond r is in double
/// (within 2^-68 of r), the numerator, the denominator and the quotient in pairs of doubles
/// (each within 2^-100): the quotient lies within 2^-67 of tan x relatively. The extended
/// quotient sinl / cosl lies within 2^-61 of it (each within a unit of extended's last place,
/// the quotient rounded once more; measured: within 2 units). Where every value within
/// 2^-59 |tan x| of the quotient rounds to the same double, the extended quotient rounds to it.
KORVEX_FUSED inline bool TanPair(double x, double& out) {
  const double a = std::fabs(x);
  size_t k = 0;
  const double r = a - Sixty4ths(a, k) * (1.0 / 64);  // exact: a lies within c/2..2c, or c = 0
  const std::array<double, 2>& step = kTanSteps[k];
  const double r2 = r * r, r4 = r2 * r2;
  const double low = __builtin_fma(r2, 2.0 / 15, 1.0 / 3), mid = __builtin_fma(r2, 62.0 / 2835, 17.0 / 315);
  const double series = (r * r2) * __builtin_fma(r4, __builtin_fma(r4, 1382.0 / 155925, mid), low);
  // tan c + tan r (|r| < tan c but where c = 0) and 1 - tan c tan r, each brought to a pair
  // whose lower part lies below half a unit of the upper one's last place.
  const double n0 = step[0] + r, n1 = (r - (n0 - step[0])) + (step[1] + series);
  const double nh = n0 + n1, nl = n1 - (nh - n0);
  const double th = step[0] * r, tl = __builtin_fma(step[0], r, -th) + (step[0] * series + step[1] * r);
  const double d0 = 1 - th, d1 = ((1 - d0) - th) - tl;
  const double dh = d0 + d1, dl = d1 - (dh - d0);
  // The quotient, with the remainder of its first approximation.
  const double inverse = 1 / dh, qh = nh * inverse;
  const double ql = (__builtin_fma(-qh, dh, nh) + (nl - qh * dl)) * inverse;
  if (!RoundsAlike(qh, ql, 0x1p-59 * qh, out)) return false;
  out = std::copysign(out, x);
  return true;
}

/// The extended factor pi/180 as a double and the 11 bits below it (hi + lo == the factor), and
/// its inverse as a double and the double nearest to the rest (together within 2^-106 of the
/// inverse of the extended factor; printed by bench/degmath_sweep.cpp --tables).
inline constexpr double kDegHi = static_cast<double>(kDegToRadFactor);
inline constexpr double kDegLo = static_cast<double>(kDegToRadFactor - static_cast<long double>(kDegHi));
inline constexpr double kRadHi = 0x1.ca5dc1a63c1f8p+5, kRadLo = -0x1.1e6edd3891a63p-49;

/// x (hi + lo) for |x| >= 2^-900, rounded to double where that is sure (the sum alone,
/// as RoundsAlike does but for the sum, which is the product's rounding already). The extended
/// product or quotient rounds the exact value to 64 bits and then to 53; both roundings give the
/// double nearest to the exact value unless it lies within half a unit of extended's last place
/// (at most 2^-64 of it) of a midpoint between two doubles. s = x hi + x lo with one rounding,
/// and s + t within 2^-103 of x (hi + lo): where every value within 2^-63 |s| of s + t rounds to
/// s, so do the exact value and the extended one. Shown for 2^-900 <= |x| <= 2^900; above, every
/// value of the path is the one of x 2^-k times 2^k until the product nears the largest double.
/// There the threshold above which a double rounds to an infinity acts as a midpoint: a sum
/// below it passes the test only where the exact value lies more than 2^-63 |s| below it too
/// (the margin is far above the few units of 2^-100 by which s + t may miss), and a sum that is
/// an infinity makes the rest an infinity or a not-a-number, which fails the test. An infinite
/// or not-a-number x fails it likewise.
KORVEX_FUSED inline bool ScaledPair(double x, double hi, double lo, double& out) {
  const double low = x * lo;
  const double sum = __builtin_fma(x, hi, low);
  const double rest = __builtin_fma(x, hi, -sum) + low;
  out = sum;
  // The test is the same for a margin of either sign: it is taken as 2^-63 s, without |s|.
  const double margin = 0x1p-63 * sum;
  return sum + (rest - margin) == sum + (rest + margin);
}

/// Whether the shortcuts may be taken now: the processor fuses multiply and add, and both units
/// round as the shortcuts and the chains they stand in for assume. Holds until code that may
/// change a unit's mode runs (a host's callback); the C library's functions restore the modes.
inline bool ModesHold() { return X87Extended() && SseToNearest(); }
inline bool Ready() { return __builtin_cpu_supports("fma") && ModesHold(); }

/// The shortcuts with their ranges: the value, or false where the shortcut cannot be sure.
KORVEX_FUSED inline bool QuickArcSin(double x, double& out) {
  const double ax = std::fabs(x);
  return ax >= 0x1p-500 && ax <= 0.96 && ArcSinPair(x, out);
}
KORVEX_FUSED inline bool QuickTan(double x, double& out) {
  const double ax = std::fabs(x);
  return ax >= 0x1p-500 && ax <= 1.25 && TanPair(x, out);
}
/// The conversions need no upper bound (see ScaledPair).
KORVEX_FUSED inline bool QuickDegToRad(double x, double& out) {
  return std::fabs(x) >= 0x1p-900 && ScaledPair(x, kDegHi, kDegLo, out);
}
KORVEX_FUSED inline bool QuickRadToDeg(double x, double& out) {
  return std::fabs(x) >= 0x1p-900 && ScaledPair(x, kRadHi, kRadLo, out);
}

/// The functions of degmath.h by the shortcuts, for use after Ready().
KORVEX_FUSED inline double DegToRad(double x) {
  double quick = 0;
  return QuickDegToRad(x, quick) ? quick : korvex::DegToRad(x);
}
KORVEX_FUSED inline double RadToDeg(double x) {
  double quick = 0;
  return QuickRadToDeg(x, quick) ? quick : korvex::RadToDeg(x);
}
KORVEX_FUSED inline double ArcSin(double x) {
  double quick = 0;
  return QuickArcSin(x, quick) ? quick : korvex::ArcSin(x);
}
KORVEX_FUSED inline double Tan(double x) {
  double quick = 0;
  return QuickTan(x, quick) ? quick : korvex::Tan(x);
}
KORVEX_FUSED inline double CosDeg(double x) { return std::cos(DegToRad(x)); }
KORVEX_FUSED inline double SinDeg(double x) { return std::sin(DegToRad(x)); }
KORVEX_FUSED inline double TanDeg(double x) { return Tan(DegToRad(x)); }
/// RadToDeg(ArcSin(x)); where the arc sine's shortcut is sure, |x| >= 2^-500 and so is the arc
/// sine: the conversion's range test would pass, and is left out.
KORVEX_FUSED inline double ArcSinDeg(double x) {
  double y = 0, quick = 0;
  if (!QuickArcSin(x, y)) return RadToDeg(korvex::ArcSin(x));
  return ScaledPair(y, kRadHi, kRadLo, quick) ? quick : korvex::RadToDeg(y);
}
KORVEX_FUSED inline double ArcCosDeg(double x) { return RadToDeg(1.5707963267948966 - ArcSin(x)); }
KORVEX_FUSED inline double ArcTanDeg(double x) { return RadToDeg(std::atan2(x, 1.0)); }

}  // namespace korvex::fused

#endif
