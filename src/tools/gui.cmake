# Window sources of this subsystem (target KorvexW).
