-- The accounts the ticket may list when its cache gives none: the funds the operator (the
-- connection's own) holds fund rights on, with those rights and the markets each may trade.
select f.l_fund_id as L_FUND_ID, f.vc_fund_name as VC_FUND_NAME, f.c_fund_status as C_FUND_STATUS,
       r.vc_rights as VC_RIGHTS, f.vc_permit_market as VC_PERMIT_MARKET,
       f.vc_futures_invest_type as VC_FUTURES_INVEST_TYPE
  from tfundinfo f
  join topfundright r on r.l_fund_id = f.l_fund_id and r.c_layer = '1'
 where sf_check_caller(:l_operator_no, :caller_operator_no) = 1 and r.l_operator_no = :l_operator_no
 order by f.l_fund_id
