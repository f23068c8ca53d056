"""Computational core of a roof-truss design add-on.

Each deliverable is an extension module of this package, imported by name,
for example ``tarvok_truss_core.fink_truss_solver``.
"""
