#pragma once
// The tooth space of the wheel that the worm's thread leaves, computed point by point instead of
// cut at discrete positions.
//
// A plane normal to the wheel's axis is parallel to the worm's axis. The thread's helicoid is
// carried onto itself by its screw motion, so while the worm turns its section by such a plane
// only slides along the worm's axis: in every plane the thread is a rack (of curved flanks away
// from the mid-plane) rolling on the wheel's reference circle d2. A point of the rack's flank at
// the distance rho from the wheel's axis meets that circle twice during the motion; the wheel's
// polar angle of that point then follows in closed form. The least and the greatest of these
// angles over the flanks (and the tip corners) bound what the thread removes on the circle: the
// flanks give the envelope, the corners the trochoid of the root fillet, with no ridges.
// (That a helicoid's screw motion carries it onto itself: F. L. Litvin, A. Fuentes, Gear Geometry
// and Applied Theory, 2nd ed., Cambridge University Press, 2004, section 5.5; the worm's surface
// and the wheel it generates: chapter 19.)

#include "model/model_inputs.h"

namespace korvex::model {

class ToothSpace {
 public:
  /// The cutting thread of the worm (its flanks `allowance` thicker on each side), thread 0 whose
  /// middle faces the wheel's +Y axis at the worm's phase 0. Only the part of the flank at least
  /// `rMin` from the worm's axis is swept: the wheel has no material nearer the worm's axis than
  /// the throat radius, so rMin just below it cuts what the whole thread cuts.
  ToothSpace(const ModelInputs& s, double allowance, double rMin);

  /// The radius of the wheel's root in the plane z (what the thread's tip cylinder leaves).
  double RootRadius(double z) const;
  /// The polar angles (about the wheel's axis, radians) between which the thread removes the
  /// circle of radius rho in the plane z; false where the thread does not reach that circle.
  bool Bounds(double z, double rho, double& lo, double& hi) const;

 private:
  /// The wheel's polar angle of the flank point at xw (its distance from the worm's axis
  /// towards the wheel in the plane z) when that point lies on the circle rho.
  double Angle(double z, double rho, double xw, int flank, int side) const;

  double p_ = 0;   ///< lead per radian
  double r1_ = 0;  ///< worm reference radius
  double h1_ = 0;  ///< half the axial thickness at r1, with the allowance
  double tanAlfa_ = 0;
  double aw_ = 0;    ///< centre distance
  double r2_ = 0;    ///< rolling radius of the wheel, d2 / 2
  double rTip_ = 0;  ///< the cutting thread's tip radius
  double rMin_ = 0;
};

}  // namespace korvex::model
