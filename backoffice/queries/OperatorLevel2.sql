-- The level-2 market-data account of the operator who asks, with its enciphered password.
select t.C_USE_LEVEL2, t.VC_LEVEL2_ACCOUNT, t.VC_LEVEL2_PWD from toperator t where t.l_operator_no = :caller_operator_no
