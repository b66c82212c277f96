-- Every pool the export may write, one sheet each: the company's pools (stockpoolrognt), the
-- layers' pools (stockpoolrognt1) and the pools of the funds the operator may see
-- (stockpoolrognt2, RightLimitSQL on a.l_fund_id).
select a.l_serial_id, a.vc_trade_name, a.l_parent_id, a.l_fund_id, a.l_dimlayer_id
  from ttradetypes a
 where a.c_trade_type = '5' and a.l_company_no = :l_company_no
   and ((a.l_fund_id = -1 and instr(:stockpoolrognt, a.c_stockpool_type) > 0)
        or (a.l_fund_id = -999 and instr(:stockpoolrognt1, a.c_stockpool_type) > 0)
        or (a.l_fund_id not in (-1, -999) and instr(:stockpoolrognt2, a.c_stockpool_type) > 0
            and ({RightLimitSQL:filter|1 = 0})))
 order by case when a.l_fund_id = -1 then 0 when a.l_fund_id = -999 then 2 else 1 end, a.l_fund_id, a.l_serial_id
