// The precompiled header's own unit: every test program reuses what it builds.
